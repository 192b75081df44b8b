#include "uikit/UIControl.h"

namespace UIKit {

void UIControl::addAction(UIControlEvent event, Action action) { actions_[event].push_back(std::move(action)); }

void UIControl::sendActions(UIControlEvent event)
{
    auto found = actions_.find(event);
    if (found == actions_.end()) {
        return;
    }
    // A copy: an action may add actions.
    std::vector<Action> actions = found->second;
    for (auto& action : actions) {
        action(*this);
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
