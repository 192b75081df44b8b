/*
 * Declares a button with an optional text and a click event that SendClicked raises with the
 * button as sender.
 */
#pragma once

#include "forms/EventArgs.h"
#include "forms/VisualElement.h"

#include <optional>
#include <string>

namespace Forms {

class Button : public VisualElement
{
public:
    static const Property<Button, std::optional<std::string>> TextProperty;
    static const PropertyList& PropertyDescriptors();

    const std::optional<std::string>& Text() const { return text_; }
    void SetText(std::optional<std::string> text);

    // What the renderer calls when the user taps the button.
    void SendClicked() { Clicked.Raise(this, EventArgs()); }

    Event<EventArgs> Clicked;

private:
    // Starts from the property's own default, so the field and the descriptor cannot disagree.
    std::optional<std::string> text_ = TextProperty.Default();
};

} // namespace Forms
