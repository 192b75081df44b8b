/*
 * Defines the button's text property and its setter, which announces the assignment before
 * storing.
 */
#include "forms/Button.h"

#include "forms/ValueConverter.h"

namespace Forms {

constinit const Property<Button, std::optional<std::string>> Button::TextProperty{
    "Text", std::nullopt, ValueConverter::ToText, &Button::SetText};

const PropertyList& Button::PropertyDescriptors()
{
    static const PropertyList list = WithProperties(VisualElement::PropertyDescriptors(), {&TextProperty});
    return list;
}

void Button::SetText(std::optional<std::string> text)
{
    // Comes first, so handlers of PropertyAssigned still read the old value from Text().
    OnPropertyAssigned(TextProperty);
    SetMeasuredProperty(text_, std::move(text), TextProperty);
}

} // namespace Forms
