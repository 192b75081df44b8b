#include "forms/Label.h"

namespace Forms {

void Label::SetText(std::optional<std::string> text)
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
