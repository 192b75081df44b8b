#pragma once

#include "forms/VisualElement.h"
#include "uikit/UIView.h"

#include <functional>
#include <initializer_list>
#include <memory>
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
    // From now on a change of any of these properties runs `update`, which brings the native view
    // in step with them; it also runs once at once.
    void Follow(std::initializer_list<const PropertyDescriptor*> properties, std::function<void()> update);

private:
    struct Follower
    {
        std::vector<const PropertyDescriptor*> properties;
        std::function<void()> update;
    };

    void Changed(const PropertyDescriptor& property) const;

    VisualElement& element_;
    std::unique_ptr<UIKit::UIView> ownedView_;
    UIKit::UIView* view_;
    std::vector<Follower> followers_;
    Event<PropertyChangedEventArgs>::Subscription subscription_;
};

} // namespace Forms
