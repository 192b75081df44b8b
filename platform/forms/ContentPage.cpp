/*
 * Holds a page's single content view and lays it out inside the padding.
 */
#include "forms/ContentPage.h"

namespace Forms {

constinit const Property<ContentPage, Platform::Ptr<VisualElement>> ContentPage::ContentProperty{"Content",
                                                                                                 {}};

const PropertyList& ContentPage::PropertyDescriptors()
{
    static const PropertyList list = WithProperties(Page::PropertyDescriptors(), {&ContentProperty});
    return list;
}

void ContentPage::SetContent(std::unique_ptr<VisualElement> content)
{
    // Destroys the old content before the new one is adopted and the change is announced, so
    // handlers see only the new view.
    content_ = std::move(content);
    if (content_) {
        AdoptChild(*content_);
    }
    OnPropertyChanged(ContentProperty);
    InvalidateMeasure();
}

void ContentPage::LayoutChildren(Device::Rect bounds)
{
    // An empty page has nothing to place.
    if (content_) {
        content_->Layout(Padding().Inset(bounds));
    }
}

} // namespace Forms
