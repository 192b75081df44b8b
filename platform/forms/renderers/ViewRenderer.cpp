#include "forms/renderers/ViewRenderer.h"

#include "core/InvalidOperationError.h"

namespace Forms {

ViewRenderer::ViewRenderer(VisualElement& element, std::unique_ptr<UIKit::UIView> view)
    : element_(element), ownedView_(std::move(view)), view_(ownedView_.get())
{
    subscription_ = element_.PropertyChanged.Subscribe(
        [this](Platform::Ptr<Platform::Object>, const PropertyChangedEventArgs& e) {
            Follow(e.PropertyName());
        });
    element_.SetSizeRequestHook(
        [view = view_](Device::Size available) { return view->sizeThatFits(available); });
    Follow("Bounds");
    Follow("IsVisible");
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
    return std::move(ownedView_);
}

void ViewRenderer::UpdateAll()
{
    Update({});
}

void ViewRenderer::Follow(std::string_view property)
{
    if (property == "Bounds") {
        // Element bounds are in page coordinates; a native frame is in its superview's.
        Device::Rect frame = element_.Bounds();
        if (auto* parent = dynamic_cast<VisualElement*>(element_.Parent().get())) {
            frame.origin.x -= parent->Bounds().origin.x;
            frame.origin.y -= parent->Bounds().origin.y;
        }
        view_->setFrame(frame);
    } else if (property == "IsVisible") {
        view_->setHidden(!element_.IsVisible());
    } else {
        Update(property);
    }
}

} // namespace Forms
