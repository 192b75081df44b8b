#include "forms/MarkupSchema.h"

#include "core/InvalidOperationError.h"
#include "forms/Button.h"
#include "forms/ContentPage.h"
#include "forms/Entry.h"
#include "forms/Label.h"
#include "forms/Slider.h"
#include "forms/StackLayout.h"
#include "forms/ValueConverter.h"

#include <map>

namespace Forms {

namespace {

template <class T, class F> ElementKind::Setter setter(F apply)
{
    return [apply](Element& element, std::string_view value, const ElementKind::SiblingLookup&) {
        apply(dynamic_cast<T&>(element), value);
    };
}

template <class T, class Args> ElementKind::EventSlot event(Event<Args> T::*member)
{
    std::vector<const std::type_info*> types{&typeid(Args)};
    if constexpr (!std::is_same_v<Args, EventArgs>) {
        types.push_back(&typeid(EventArgs));
    }
    return {std::move(types), [member](Element& element, ElementKind::Listener listener) {
                (dynamic_cast<T&>(element).*member)
                    .Subscribe(
                        [listener = std::move(listener)](Platform::Ptr<Platform::Object> sender,
                                                         const Args& args) { listener(sender, args); });
            }};
}

template <class T> ElementKind kind(std::string name)
{
    ElementKind kind;
    kind.name = std::move(name);
    if constexpr (!std::is_abstract_v<T> && !std::is_base_of_v<Page, T>) {
        kind.create = [] { return std::make_unique<T>(); };
    }
    kind.isKindOf = [](const Element& element) { return dynamic_cast<const T*>(&element) != nullptr; };
    kind.attributes.emplace("IsVisible",
                            setter<VisualElement>([](VisualElement& element, std::string_view value) {
                                element.SetIsVisible(ValueConverter::ToBool(value));
                            }));
    return kind;
}

std::string text(std::string_view value)
{
    return std::string(value);
}

// Minimum and Maximum are applied together, so that markup may give them in either order; an
// inverted range is refused whichever comes first.
ElementKind::Setter sliderBound(bool isMinimum)
{
    return [isMinimum](Element& element, std::string_view value, const ElementKind::SiblingLookup& siblings) {
        auto& slider = dynamic_cast<Slider&>(element);
        double bound = ValueConverter::ToDouble(value);
        double other = isMinimum ? slider.Maximum() : slider.Minimum();
        if (auto otherText = siblings(isMinimum ? "Maximum" : "Minimum")) {
            other = ValueConverter::ToDouble(*otherText);
        }
        double minimum = isMinimum ? bound : other;
        double maximum = isMinimum ? other : bound;
        if (minimum > maximum) {
            throw Platform::InvalidOperationError("the range is inverted: Minimum " +
                                                  ValueConverter::Format(minimum) + " is above Maximum " +
                                                  ValueConverter::Format(maximum));
        }
        slider.SetRange(minimum, maximum);
    };
}

std::map<std::string, ElementKind, std::less<>> makeKinds()
{
    std::vector<ElementKind> kinds;

    auto page = kind<ContentPage>("ContentPage");
    page.attributes.emplace("Padding", setter<Page>([](Page& p, std::string_view value) {
                                p.SetPadding(ValueConverter::ToThickness(value));
                            }));
    page.children = ElementKind::Children::One;
    page.add = [](Element& parent, std::unique_ptr<VisualElement> child) {
        dynamic_cast<ContentPage&>(parent).SetContent(std::move(child));
    };
    kinds.push_back(std::move(page));

    auto stack = kind<StackLayout>("StackLayout");
    stack.attributes.emplace("Spacing", setter<StackLayout>([](StackLayout& s, std::string_view value) {
                                 s.SetSpacing(ValueConverter::ToDouble(value));
                             }));
    stack.attributes.emplace("Padding", setter<StackLayout>([](StackLayout& s, std::string_view value) {
                                 s.SetPadding(ValueConverter::ToThickness(value));
                             }));
    stack.attributes.emplace("Orientation", setter<StackLayout>([](StackLayout& s, std::string_view value) {
                                 s.SetOrientation(ValueConverter::ToOrientation(value));
                             }));
    stack.children = ElementKind::Children::Many;
    stack.add = [](Element& parent, std::unique_ptr<VisualElement> child) {
        dynamic_cast<StackLayout&>(parent).Add(std::move(child));
    };
    kinds.push_back(std::move(stack));

    auto label = kind<Label>("Label");
    label.attributes.emplace("Text",
                             setter<Label>([](Label& l, std::string_view value) { l.SetText(text(value)); }));
    kinds.push_back(std::move(label));

    auto entry = kind<Entry>("Entry");
    entry.attributes.emplace("Text",
                             setter<Entry>([](Entry& e, std::string_view value) { e.SetText(text(value)); }));
    entry.attributes.emplace("Placeholder", setter<Entry>([](Entry& e, std::string_view value) {
                                 e.SetPlaceholder(text(value));
                             }));
    entry.events.emplace("TextChanged", event(&Entry::TextChanged));
    kinds.push_back(std::move(entry));

    auto slider = kind<Slider>("Slider");
    slider.attributes.emplace("Minimum", sliderBound(true));
    slider.attributes.emplace("Maximum", sliderBound(false));
    slider.appliedFirst = {"Minimum", "Maximum"};
    slider.attributes.emplace("Value", setter<Slider>([](Slider& s, std::string_view value) {
                                  s.SetValue(ValueConverter::ToDouble(value));
                              }));
    slider.events.emplace("ValueChanged", event(&Slider::ValueChanged));
    kinds.push_back(std::move(slider));

    auto button = kind<Button>("Button");
    button.attributes.emplace(
        "Text", setter<Button>([](Button& b, std::string_view value) { b.SetText(text(value)); }));
    button.events.emplace("Clicked", event(&Button::Clicked));
    kinds.push_back(std::move(button));

    std::map<std::string, ElementKind, std::less<>> byName;
    for (auto& k : kinds) {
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
