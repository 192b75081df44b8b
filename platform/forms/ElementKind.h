#pragma once

#include "forms/Element.h"
#include "forms/EventArgs.h"
#include "forms/VisualElement.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Forms {

// What markup may say about one element class: its attributes, its events and its children.
struct ElementKind
{
    // Another attribute of the same markup element, when it has one (for values that only make
    // sense together, such as a slider's range).
    using SiblingLookup = std::function<std::optional<std::string_view>(std::string_view name)>;
    // Raises a platform error saying why the value is refused.
    using Setter = std::function<void(Element&, std::string_view value, const SiblingLookup& siblings)>;
    using Listener = std::function<void(Platform::Ptr<Platform::Object> sender, const EventArgs& args)>;

    struct EventSlot
    {
        // The arguments' class first, then its bases: a handler may take any of them.
        std::vector<const std::type_info*> argumentTypes;
        std::function<void(Element&, Listener)> subscribe;
    };

    enum class Children
    {
        None,
        One,
        Many,
    };

    std::string name;
    // Missing for kinds that can only be the root, which the page itself is.
    std::function<std::unique_ptr<VisualElement>()> create;
    std::function<bool(const Element&)> isKindOf;
    std::map<std::string, Setter, std::less<>> attributes;
    // Attributes set before the others whatever their place (a range before the value in it).
    std::vector<std::string> appliedFirst;
    std::map<std::string, EventSlot, std::less<>> events;
    Children children = Children::None;
    std::function<void(Element& parent, std::unique_ptr<VisualElement> child)> add;
};

} // namespace Forms
