#pragma once

#include "forms/VisualElement.h"
#include "uikit/UIView.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Forms {

// Keeps one native view in step with one element: its frame follows the element's bounds, its
// visibility the element's, and the element's wanted size is the native view's size that fits.
// The native view lives in the window's hierarchy; the renderer refers to it.
class ViewRenderer
{
public:
    ViewRenderer(VisualElement& element, std::unique_ptr<UIKit::UIView> view);
    virtual ~ViewRenderer();
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    VisualElement& Element() const { return element_; }
    UIKit::UIView& NativeView() const { return *view_; }
    // Hands the native view to the view that will hold it; only once.
    std::unique_ptr<UIKit::UIView> TakeNativeView();

    // The elements whose native views go inside this one.
    virtual std::vector<VisualElement*> Children() const { return {}; }

protected:
    // Brings the native view in step with one property; every property when empty.
    virtual void Update(std::string_view property) { (void)property; }
    // For subclasses' constructors, which come after the base has subscribed.
    void UpdateAll();

private:
    void Follow(std::string_view property);

    VisualElement& element_;
    std::unique_ptr<UIKit::UIView> ownedView_;
    UIKit::UIView* view_;
    Event<PropertyChangedEventArgs>::Subscription subscription_;
};

} // namespace Forms
