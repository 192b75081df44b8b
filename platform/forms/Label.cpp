#include "forms/Label.h"

namespace Forms {

void Label::SetText(std::optional<std::string> text)
{
    OnPropertyAssigned("Text");
    SetMeasuredProperty(text_, std::move(text), "Text");
}

} // namespace Forms
