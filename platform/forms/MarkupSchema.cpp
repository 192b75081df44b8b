/*
 * Builds the table of element names that markup may use and what each one accepts. Two templates
 * derive the entries from C++ classes: one collects the settable properties, the other wraps an
 * event member so that it can be subscribed through a plain Element. The builder then adds child
 * rules and events by hand. The finished map is made on the first lookup and shared by later ones.
 */
#include "forms/MarkupSchema.h"

#include "forms/Button.h"
#include "forms/ContentPage.h"
#include "forms/Entry.h"
#include "forms/Label.h"
#include "forms/Slider.h"
#include "forms/StackLayout.h"

#include <map>

namespace Forms {

namespace {

template <class T, class Args> ElementKind::EventSlot event(Event<Args> T::*member)
{
    std::vector<const std::type_info*> types{&typeid(Args)};
    // Keeps EventArgs from being listed twice: an event with TextChangedEventArgs yields two
    // types, one with plain EventArgs yields one.
    if constexpr (!std::is_same_v<Args, EventArgs>) {
        types.push_back(&typeid(EventArgs));
    }
    // The cast to a reference throws std::bad_cast if the element is not a T.
    return {std::move(types), [member](Element& element, ElementKind::Listener listener) {
                (dynamic_cast<T&>(element).*member).Subscribe(std::move(listener));
            }};
}

// The kind of element class T: its attributes are the properties that T declares settable by markup.
template <class T> ElementKind kind(std::string name)
{
    ElementKind kind;
    kind.name = std::move(name);
    // Decided at compile time, since make_unique would not compile for an abstract class. Pages
    // are left without a factory too, so a lookup of their kind gives an empty create.
    if constexpr (!std::is_abstract_v<T> && !std::is_base_of_v<Page, T>) {
        kind.create = [] { return std::make_unique<T>(); };
    }
    // Also true for classes derived from T, such as an application's own page under ContentPage.
    kind.isKindOf = [](const Element& element) { return dynamic_cast<const T*>(&element) != nullptr; };
    for (const PropertyDescriptor* property : T::PropertyDescriptors()) {
        if (property->IsAttribute()) {
            kind.attributes.emplace(std::string(property->Name()), property);
        }
    }
    return kind;
}

std::map<std::string, ElementKind, std::less<>> makeKinds()
{
    std::vector<ElementKind> kinds;

    auto page = kind<ContentPage>("ContentPage");
    page.children = ElementKind::Children::One;
    page.add = [](Element& parent, std::unique_ptr<VisualElement> child) {
        dynamic_cast<ContentPage&>(parent).SetContent(std::move(child));
    };
    kinds.push_back(std::move(page));

    auto stack = kind<StackLayout>("StackLayout");
    stack.children = ElementKind::Children::Many;
    stack.add = [](Element& parent, std::unique_ptr<VisualElement> child) {
        dynamic_cast<StackLayout&>(parent).Add(std::move(child));
    };
    kinds.push_back(std::move(stack));

    kinds.push_back(kind<Label>("Label"));

    auto entry = kind<Entry>("Entry");
    entry.events.emplace("TextChanged", event(&Entry::TextChanged));
    kinds.push_back(std::move(entry));

    auto slider = kind<Slider>("Slider");
    slider.events.emplace("ValueChanged", event(&Slider::ValueChanged));
    kinds.push_back(std::move(slider));

    auto button = kind<Button>("Button");
    button.events.emplace("Clicked", event(&Button::Clicked));
    kinds.push_back(std::move(button));

    std::map<std::string, ElementKind, std::less<>> byName;
    for (auto& k : kinds) {
        // Copied rather than moved out of k, so that the stored kind keeps its name too.
        auto name = k.name;
        byName.emplace(std::move(name), std::move(k));
    }
    return byName;
}

} // namespace

const ElementKind* MarkupSchema::Find(std::string_view name)
{
    // Function-local: built on first use, never during static initialisation.
    static const auto kinds = makeKinds();
    auto found = kinds.find(name);
    return found == kinds.end() ? nullptr : &found->second;
}

} // namespace Forms
