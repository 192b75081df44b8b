/*
 * Carries a text before and after a change, where an absent text differs from an empty one.
 */
#pragma once

#include "forms/EventArgs.h"

#include <optional>
#include <string>

namespace Forms {

class TextChangedEventArgs : public EventArgs
{
public:
    // Taken by value and moved, so the object owns both texts.
    TextChangedEventArgs(std::optional<std::string> oldText, std::optional<std::string> newText)
        : oldText_(std::move(oldText)), newText_(std::move(newText))
    {
    }

    const std::optional<std::string>& OldTextValue() const { return oldText_; }
    const std::optional<std::string>& NewTextValue() const { return newText_; }

private:
    std::optional<std::string> oldText_;
    std::optional<std::string> newText_;
};

} // namespace Forms
