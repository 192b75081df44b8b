/*
 * Stores the text and placeholder of an input field and reports their changes through the property
 * machinery; a real change of text also raises TextChanged.
 */
#include "forms/Entry.h"

#include "forms/ValueConverter.h"

namespace Forms {

constinit const Property<Entry, std::optional<std::string>> Entry::TextProperty{
    "Text", std::nullopt, ValueConverter::ToText, &Entry::SetText};
constinit const Property<Entry, std::optional<std::string>> Entry::PlaceholderProperty{
    "Placeholder", std::nullopt, ValueConverter::ToText, &Entry::SetPlaceholder};

const PropertyList& Entry::PropertyDescriptors()
{
    static const PropertyList list =
        WithProperties(VisualElement::PropertyDescriptors(), {&TextProperty, &PlaceholderProperty});
    return list;
}

void Entry::SetText(std::optional<std::string> text)
{
    // Comes before the comparison, so assigning an equal text still counts as an assignment
    // although it raises no change.
    OnPropertyAssigned(TextProperty);
    if (text_ == text) {
        return;
    }
    // Keeps the previous text for the arguments; text_ already holds the new one when handlers
    // run.
    auto old = std::exchange(text_, std::move(text));
    OnPropertyChanged(TextProperty);
    TextChanged.Raise(this, TextChangedEventArgs(std::move(old), text_));
}

void Entry::SetPlaceholder(std::optional<std::string> placeholder)
{
    SetProperty(placeholder_, std::move(placeholder), PlaceholderProperty);
}

} // namespace Forms
