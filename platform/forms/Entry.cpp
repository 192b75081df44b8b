#include "forms/Entry.h"

namespace Forms {

void Entry::SetText(std::optional<std::string> text)
{
    OnPropertyAssigned("Text");
    if (text_ == text) {
        return;
    }
    auto old = std::exchange(text_, std::move(text));
    OnPropertyChanged("Text");
    TextChanged.Raise(this, TextChangedEventArgs(std::move(old), text_));
}

void Entry::SetPlaceholder(std::optional<std::string> placeholder)
{
    SetProperty(placeholder_, std::move(placeholder), "Placeholder");
}

} // namespace Forms
