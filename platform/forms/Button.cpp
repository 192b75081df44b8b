#include "forms/Button.h"

namespace Forms {

void Button::SetText(std::optional<std::string> text)
{
    OnPropertyAssigned("Text");
    if (text_ == text) {
        return;
    }
    text_ = std::move(text);
    OnPropertyChanged("Text");
    InvalidateMeasure();
}

} // namespace Forms
