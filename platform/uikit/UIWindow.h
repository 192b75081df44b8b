#pragma once

#include "uikit/UIAlertController.h"
#include "uikit/UIView.h"
#include "uikit/UIViewController.h"

#include <deque>
#include <memory>

namespace UIKit {

// The app's window over the whole screen: a status bar, the root view controller's view below it,
// the first responder, touch delivery and the queue of modal alerts.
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

    // Input in window coordinates. A touch goes to the view it began in; while an alert is shown
    // touches go to it (only its cancel button reacts) and the page gets none.
    void sendTouchBegan(Device::Point point);
    void sendTouchMoved(Device::Point point);
    void sendTouchEnded(Device::Point point);
    void sendTouchCancelled();
    // To the first responder, or Return/Escape to the alert in front while one is shown.
    void sendText(std::string_view utf8);
    void sendMarkedText(std::string_view utf8);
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

    // Status bar, views and alert overlay.
    void drawScreen(Device::Canvas& canvas) const;

    void layoutSubviews() override;
    void draw(Device::Canvas& canvas) const override;

private:
    friend class UIView;
    // A view leaving the window's chain loses what the window keeps about it.
    void forget(const UIView& subtree);
    void setFirstResponder(UIView* view) { firstResponder_ = view; }

    std::unique_ptr<UIViewController> rootViewController_;
    UIView* firstResponder_ = nullptr;
    UIView* touchedView_ = nullptr;
    bool alertTouch_ = false;
    std::deque<std::unique_ptr<UIAlertController>> alerts_;
};

} // namespace UIKit
