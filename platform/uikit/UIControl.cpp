/*
 * Follows one touch from its beginning to its end or cancellation, keeps the highlight in step
 * with it, and passes each point to the subclass's tracking hooks in the control's own
 * coordinates. Subclasses call sendActions() to run the actions added for an event.
 */
#include "uikit/UIControl.h"

namespace UIKit {

void UIControl::addAction(UIControlEvent event, Action action)
{
    actions_[event].add(std::move(action));
}

void UIControl::sendActions(UIControlEvent event)
{
    if (auto found = actions_.find(event); found != actions_.end()) {
        found->second.call(*this);
    }
}

void UIControl::setHighlighted(bool highlighted)
{
    if (highlighted != highlighted_) {
        highlighted_ = highlighted;
        setNeedsDisplay();
    }
}

void UIControl::touchesBegan(Device::Point windowPoint)
{
    tracking_ = true;
    Device::Point point = convertFromWindow(windowPoint);
    setHighlighted(pointInside(point));
    beginTracking(point);
}

void UIControl::touchesMoved(Device::Point windowPoint)
{
    if (!tracking_) {
        return;
    }
    Device::Point point = convertFromWindow(windowPoint);
    setHighlighted(pointInside(point));
    continueTracking(point);
}

void UIControl::touchesEnded(Device::Point windowPoint)
{
    if (!tracking_) {
        return;
    }
    // Cleared before the hook, as is the highlight, so an action sent from endTracking() finds the
    // control at rest; the hook must test the point itself.
    tracking_ = false;
    Device::Point point = convertFromWindow(windowPoint);
    setHighlighted(false);
    endTracking(point);
}

void UIControl::touchesCancelled()
{
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    setHighlighted(false);
    cancelTracking();
}

} // namespace UIKit
