#include "forms/Page.h"

namespace Forms {

void Page::SetPadding(Thickness padding)
{
    if (padding_ == padding) {
        return;
    }
    padding_ = padding;
    OnPropertyChanged("Padding");
    InvalidateMeasure();
}

} // namespace Forms
