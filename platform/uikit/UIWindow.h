#pragma once

#include "uikit/StatusBarClock.h"
#include "uikit/UIAlertController.h"
#include "uikit/UIEditMenu.h"
#include "uikit/UIView.h"
#include "uikit/UIViewController.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace UIKit {

// The app's window over the whole screen: a status bar, the root view controller's view below it,
// the keyboard focus (the first responder, or the alert in front), touch and key delivery and the
// queue of modal alerts.
class UIWindow : public UIView
{
public:
    // 20 points, or a line of the status bar's text where that is taller (a terminal's row), so
    // that what the page draws below it never covers its clock.
    static double statusBarHeight();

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
    // nothing focused the one after (or before) the view that resigned last, else the first (or
    // the last).
    void moveFocus(bool forward);
    // Gives one of focusableViews() the focus as Tab does; false for any other view.
    bool focus(UIView& view);
    // Told once after each change of what has the keyboard focus: another first responder, none,
    // or an alert shown or gone. The one place focus changes are announced.
    using FocusObserver = std::function<void(UIWindow&)>;
    void addFocusObserver(FocusObserver observer);
    // While the app is not active no focus ring is drawn (nor a caret: the first responder hears
    // it too), so that a person can tell that their keys go to another window.
    void applicationDidChangeActivity(bool active);
    // The modifier keys held when the touch going on (or the last one) began, as a mouse gives them.
    Device::Modifiers touchModifiers() const { return touchModifiers_; }

    // Input in window coordinates. A touch goes to the view it began in; while an alert is shown
    // touches go to it (only its cancel button reacts) and the page gets none.
    void sendTouchBegan(Device::Point point, Device::Modifiers held = Device::Modifiers::None);
    void sendTouchMoved(Device::Point point);
    void sendTouchEnded(Device::Point point);
    void sendTouchCancelled();
    // The wheel goes to the deepest view under the point that takes it, or to none; not while an
    // alert is shown.
    void sendWheel(Device::Point point, int notches);
    // Text goes to a first responder that takes text; elsewhere each typed space is the Space key
    // (a window delivers the space bar as text only).
    void sendText(std::string_view utf8);
    void sendMarkedText(std::string_view utf8);
    // While an alert is shown, Return, Space and Escape dismiss it and other keys do nothing (Tab
    // stays on its button); while the edit menu is open it takes them. Otherwise the Menu key and
    // Shift+F10 open the edit menu, Tab and Shift+Tab move the focus and the rest go to the first
    // responder.
    void sendKey(Device::KeyPress press);
    // A secondary click (a mouse's right button) on a view that offers the edit menu makes it
    // first responder and opens its menu there; elsewhere, and while an alert is shown, nothing.
    void sendSecondaryClick(Device::Point point);
    // The pointer over an item of the open edit menu that can be chosen highlights it.
    void sendPointerMoved(Device::Point point);

    // The first responder's edit menu, opened at a point of the window or, without one, below its
    // caret; false, with nothing opened, where the first responder offers none or an alert is
    // shown. While it is open it takes the keys (Up and Down move its highlight, Home and End to
    // its ends, Return chooses, Escape closes) and the touches (one on an item chooses it, one
    // elsewhere closes it); the first responder keeps its selection and the focus. It closes when
    // the focus moves, an alert is shown or the app stops being active.
    bool showEditMenu(std::optional<Device::Point> at = std::nullopt);
    void closeEditMenu();
    const UIEditMenu* editMenu() const { return editMenu_.get(); }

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
    // The menu closes, then its target does the action, if any.
    void chooseFromEditMenu(std::optional<UIEditAction> action);
    void editMenuKey(Device::KeyPress press);
    void setStatusBarNeedsDisplay() const;
    // Where the focus ring goes around a view of this window, in screen points.
    Device::Rect focusRingOnScreen(const UIView& view) const;
    // The screen under the ring around the view needs drawing.
    void setFocusRingNeedsDisplay(const UIView& view) const;

    std::unique_ptr<UIViewController> rootViewController_;
    UIView* firstResponder_ = nullptr;
    // The last first responder while there is none: Tab goes on from it.
    UIView* focusPlace_ = nullptr;
    UIView* touchedView_ = nullptr;
    bool alertTouch_ = false;
    Device::Modifiers touchModifiers_ = Device::Modifiers::None;
    std::deque<std::unique_ptr<UIAlertController>> alerts_;
    std::unique_ptr<UIEditMenu> editMenu_;
    // The item of the open menu that the touch going on began on.
    std::optional<std::size_t> menuTouch_;
    bool menuTouching_ = false;
    std::vector<FocusObserver> focusObservers_;
    // Drawing the status bar sets its next drawing on the minute.
    mutable StatusBarClock clock_{[this] { setStatusBarNeedsDisplay(); }};
};

} // namespace UIKit
