/*
 * Adds one markup-settable property, the text, to those of the visual element and stores it
 * through the setter for properties that affect measuring.
 */
#include "forms/Label.h"

#include "forms/ValueConverter.h"

namespace Forms {

constinit const Property<Label, std::optional<std::string>> Label::TextProperty{
    "Text", std::nullopt, ValueConverter::ToText, &Label::SetText};

const PropertyList& Label::PropertyDescriptors()
{
    static const PropertyList list = WithProperties(VisualElement::PropertyDescriptors(), {&TextProperty});
    return list;
}

void Label::SetText(std::optional<std::string> text)
{
    // Reported for each call, whether or not the new text differs.
    OnPropertyAssigned(TextProperty);
    SetMeasuredProperty(text_, std::move(text), TextProperty);
}

} // namespace Forms
