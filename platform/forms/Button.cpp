#include "forms/Button.h"

namespace Forms {

void Button::SetText(std::optional<std::string> text)
{
    OnPropertyAssigned("Text");
    SetMeasuredProperty(text_, std::move(text), "Text");
}

} // namespace Forms
