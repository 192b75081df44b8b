#pragma once

#include "forms/Element.h"
#include "forms/EventArgs.h"
#include "forms/PropertyDescriptor.h"
#include "forms/VisualElement.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Forms {

// What markup may say about one element class: its attributes, its events and its children.
struct ElementKind
{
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
    // The properties of the class that markup may set, by name.
    std::map<std::string, const PropertyDescriptor*, std::less<>> attributes;
    std::map<std::string, EventSlot, std::less<>> events;
    Children children = Children::None;
    std::function<void(Element& parent, std::unique_ptr<VisualElement> child)> add;
};

} // namespace Forms
