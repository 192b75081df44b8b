#pragma once

#include "forms/TextChangedEventArgs.h"
#include "forms/VisualElement.h"

#include <optional>
#include <string>

namespace Forms {

// One line of text that the user edits; the placeholder shows while it is empty.
class Entry : public VisualElement
{
public:
    static const Property<Entry, std::optional<std::string>> TextProperty;
    static const Property<Entry, std::optional<std::string>> PlaceholderProperty;
    static const PropertyList& PropertyDescriptors();

    const std::optional<std::string>& Text() const { return text_; }
    void SetText(std::optional<std::string> text);
    const std::optional<std::string>& Placeholder() const { return placeholder_; }
    void SetPlaceholder(std::optional<std::string> placeholder);

    // Raised after Text changed, whether by code or by the user.
    Event<TextChangedEventArgs> TextChanged;

private:
    std::optional<std::string> text_ = TextProperty.Default();
    std::optional<std::string> placeholder_ = PlaceholderProperty.Default();
};

} // namespace Forms
