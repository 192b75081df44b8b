#pragma once

#include "forms/Page.h"

#include <memory>

namespace Forms {

// A page that shows one view, its content, which it owns.
class ContentPage : public Page
{
public:
    // Set by code, or by markup through the page's one child element.
    static const Property<ContentPage, Platform::Ptr<VisualElement>> ContentProperty;
    static const PropertyList& PropertyDescriptors();

    Platform::Ptr<VisualElement> Content() const { return content_.get(); }
    // Replaces (and destroys) the previous content; null leaves the page empty.
    void SetContent(std::unique_ptr<VisualElement> content);

protected:
    void LayoutChildren(Device::Rect bounds) override;
    bool ArrangesChildren() const override { return content_ != nullptr; }
    // The content fills the page inside its padding, whatever size it wants.
    bool KeepsPlaceOf(const VisualElement& child) const override
    {
        return &child == content_.get() && !NeedsLayout();
    }

private:
    std::unique_ptr<VisualElement> content_;
};

} // namespace Forms
