#pragma once

#include "uikit/StatusBarClock.h"
#include "uikit/UIAlertController.h"
#include "uikit/UIView.h"
#include "uikit/UIViewController.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace UIKit {

// The app's window over the whole screen: a status bar, the root view controller's view below it,
// the keyboard focus (the first responder, or the alert in front), touch and key delivery and the
// queue of modal alerts.
class UIWindow : public UIView
{
public:
    static constexpr double statusBarHeight = 20;

    // Over the main screen's bounds.
    UIWindow();
    explicit UIWindow(Device::Rect frame);
    ~UIWindow() override;

    // The window made key last and still alive, or nullptr.
    static UIWindow* keyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }

    UIViewController* rootViewController() const { return rootViewController_.get(); }
    // Its view fills the window below the status bar. Null raises the missing-argument error.
    void setRootViewController(std::unique_ptr<UIViewController> controller);

    UIView* firstResponder() const { return firstResponder_; }
    // The view the keys go to: the first responder, or nullptr while an alert is shown (its button
    // has the focus then) and when nothing has it.
    UIView* focusedView() const;
    // Tab order: the views that can become first responder, visible and taking touches all the
    // way up, in depth-first order.
    std::vector<UIView*> focusableViews() const;
    // The next (or previous) view of the tab order becomes first responder, wrapping around; with
    // nothing focused the first (or the last).
    void moveFocus(bool forward);
    // Gives one of focusableViews() the focus as Tab does; false for any other view.
    bool focus(UIView& view);
    // Told once after each change of what has the keyboard focus: another first responder, none,
    // or an alert shown or gone. The one place focus changes are announced.
    using FocusObserver = std::function<void(UIWindow&)>;
    void addFocusObserver(FocusObserver observer);

    // Input in window coordinates. A touch goes to the view it began in; while an alert is shown
    // touches go to it (only its cancel button reacts) and the page gets none.
    void sendTouchBegan(Device::Point point);
    void sendTouchMoved(Device::Point point);
    void sendTouchEnded(Device::Point point);
    void sendTouchCancelled();
    // Text goes to a first responder that takes text; elsewhere each typed space is the Space key
    // (a window delivers the space bar as text only).
    void sendText(std::string_view utf8);
    void sendMarkedText(std::string_view utf8);
    // While an alert is shown, Return, Space and Escape dismiss it and other keys do nothing (Tab
    // stays on its button). Otherwise Tab and Shift+Tab move the focus and the rest go to the first
    // responder.
    void sendKey(Device::KeyPress press);

    // The first alert is shown; later ones wait and are shown in order.
    void presentAlert(std::unique_ptr<UIAlertController> alert);
    // Front first; the front one is shown.
    const std::deque<std::unique_ptr<UIAlertController>>& alerts() const { return alerts_; }
    const UIAlertController* visibleAlert() const;
    Device::Rect visibleAlertCancelFrame() const;
    Device::Rect visibleAlertFrame() const;
    // Dismisses the alert in front and posts its handler to the main run loop. Without an alert
    // raises the invalid-operation error.
    void dismissAlert();

    // Status bar, views, the focus ring and the alert overlay.
    void drawScreen(Device::Canvas& canvas) const;

    void layoutSubviews() override;
    void draw(Device::Canvas& canvas) const override;

private:
    friend class UIView;
    // A view leaving the window's chain loses what the window keeps about it.
    void forget(const UIView& subtree);
    // The one place the first responder changes: the old one hears that it resigned, the new one
    // that it became it, then the focus observers.
    void setFirstResponder(UIView* view);
    // Tells the focus observers.
    void focusChanged();
    void setStatusBarNeedsDisplay() const;
    // Where the focus ring goes around a view of this window, in screen points.
    Device::Rect focusRingOnScreen(const UIView& view) const;

    std::unique_ptr<UIViewController> rootViewController_;
    UIView* firstResponder_ = nullptr;
    UIView* touchedView_ = nullptr;
    bool alertTouch_ = false;
    std::deque<std::unique_ptr<UIAlertController>> alerts_;
    std::vector<FocusObserver> focusObservers_;
    // Drawing the status bar sets its next drawing on the minute.
    mutable StatusBarClock clock_{[this] { setStatusBarNeedsDisplay(); }};
};

} // namespace UIKit
