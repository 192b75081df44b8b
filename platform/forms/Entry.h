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
    const std::optional<std::string>& Text() const { return text_; }
    void SetText(std::optional<std::string> text);
    const std::optional<std::string>& Placeholder() const { return placeholder_; }
    void SetPlaceholder(std::optional<std::string> placeholder);

    // Raised after Text changed, whether by code or by the user.
    Event<TextChangedEventArgs> TextChanged;

private:
    std::optional<std::string> text_;
    std::optional<std::string> placeholder_;
};

} // namespace Forms
