/*
 * Ties one native view to one element. Follow stores an update with the properties it depends on;
 * the element's PropertyChanged event reaches Changed, which runs each update whose list holds the
 * changed property. Derived renderers add their own updates in the same way, and the destructor
 * cuts the element's links back to this object.
 */
#include "forms/renderers/ViewRenderer.h"

#include "core/InvalidOperationError.h"

#include <algorithm>

namespace Forms {

ViewRenderer::ViewRenderer(VisualElement& element, std::unique_ptr<UIKit::UIView> view)
    : element_(element), ownedView_(std::move(view)), view_(ownedView_.get())
{
    subscription_ = element_.PropertyChanged.Subscribe(
        [this](Platform::Ptr<Platform::Object>, const PropertyChangedEventArgs& e) {
            Changed(e.Property());
        });
    element_.SetSizeRequestHook(
        [view = view_](Device::Size available) { return view->sizeThatFits(available); });
    Follow({&VisualElement::BoundsProperty}, [this] {
        // Element bounds are in page coordinates; a native frame is in its superview's.
        Device::Rect frame = element_.Bounds();
        // With the parent at (10, 20) and this element at (15, 50) on the page, the frame's origin
        // becomes (5, 30). Without a VisualElement as parent the origin stays as it is.
        if (auto* parent = dynamic_cast<VisualElement*>(element_.Parent().get())) {
            frame.origin.x -= parent->Bounds().origin.x;
            frame.origin.y -= parent->Bounds().origin.y;
        }
        view_->setFrame(frame);
    });
    Follow({&VisualElement::IsVisibleProperty}, [this] { view_->setHidden(!element_.IsVisible()); });
}

ViewRenderer::~ViewRenderer()
{
    element_.PropertyChanged.Unsubscribe(subscription_);
    element_.SetSizeRequestHook({});
}

std::unique_ptr<UIKit::UIView> ViewRenderer::TakeNativeView()
{
    if (!ownedView_) {
        throw Platform::InvalidOperationError("the native view was already handed over");
    }
    // view_ still points at the view after this move, so the updates keep reaching it under its
    // new owner.
    return std::move(ownedView_);
}

void ViewRenderer::Follow(std::initializer_list<const PropertyDescriptor*> properties,
                          std::function<void()> update)
{
    update();
    followers_.push_back({properties, std::move(update)});
}

void ViewRenderer::Changed(const PropertyDescriptor& property) const
{
    for (const auto& follower : followers_) {
        if (std::find(follower.properties.begin(), follower.properties.end(), &property) !=
            follower.properties.end()) {
            follower.update();
        }
    }
}

} // namespace Forms
