#pragma once

#include "core/HandlerList.h"
#include "uikit/UIView.h"

#include <map>

namespace UIKit {

enum class UIControlEvent
{
    TouchUpInside,
    ValueChanged,
    EditingChanged,
    EditingDidBegin,
    EditingDidEnd,
};

// A view that turns touches into events and sends its actions for them.
// It exposes none of its inner parts to the device.
class UIControl : public UIView
{
public:
    using Actions = Platform::HandlerList<UIControl&>;
    using Action = Actions::Handler;

    using UIView::UIView;

    // Actions run in the order added, synchronously; one may add others, which run from the next
    // event on.
    void addAction(UIControlEvent event, Action action);
    void sendActions(UIControlEvent event);

    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // Whether a touch that began in the control is still going on.
    bool isTracking() const { return tracking_; }

    void touchesBegan(Device::Point windowPoint) override;
    void touchesMoved(Device::Point windowPoint) override;
    void touchesEnded(Device::Point windowPoint) override;
    void touchesCancelled() override;

    std::size_t subviewCount() const override { return 0; }

protected:
    // The tracking hooks get points in the control's bounds. The control is highlighted while
    // the touch is inside it.
    virtual void beginTracking(Device::Point) {}
    virtual void continueTracking(Device::Point) {}
    virtual void endTracking(Device::Point) {}
    virtual void cancelTracking() {}

private:
    std::map<UIControlEvent, Actions> actions_;
    bool highlighted_ = false;
    bool tracking_ = false;
};

} // namespace UIKit
