#include "forms/ContentPage.h"

namespace Forms {

void ContentPage::SetContent(std::unique_ptr<VisualElement> content)
{
    content_ = std::move(content);
    if (content_) {
        AdoptChild(*content_);
    }
    OnPropertyChanged("Content");
    InvalidateMeasure();
}

void ContentPage::LayoutChildren(Device::Rect bounds)
{
    if (content_) {
        content_->Layout(Padding().Inset(bounds));
    }
}

} // namespace Forms
