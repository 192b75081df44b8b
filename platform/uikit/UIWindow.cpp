#include "uikit/UIWindow.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "core/RunLoop.h"
#include "uikit/Palette.h"
#include "uikit/UIScreen.h"

#include <ctime>

namespace UIKit {

namespace {
UIWindow*& keyWindowSlot()
{
    static UIWindow* window = nullptr;
    return window;
}

constexpr Device::Font statusFont{12, Device::FontWeight::Bold};

bool contains(const UIView& subtree, const UIView* view)
{
    for (; view != nullptr; view = view->superview()) {
        if (view == &subtree) {
            return true;
        }
    }
    return false;
}
} // namespace

UIWindow::UIWindow() : UIWindow(UIScreen::mainScreen().bounds()) {}

UIWindow::UIWindow(Device::Rect frame) : UIView(frame)
{
    setBackgroundColor(Palette::white);
}

UIWindow::~UIWindow()
{
    if (keyWindowSlot() == this) {
        keyWindowSlot() = nullptr;
    }
}

UIWindow* UIWindow::keyWindow()
{
    return keyWindowSlot();
}

void UIWindow::makeKeyAndVisible()
{
    keyWindowSlot() = this;
    setHidden(false);
    setNeedsLayout();
    setNeedsDisplay();
}

void UIWindow::setRootViewController(std::unique_ptr<UIViewController> controller)
{
    if (!controller) {
        throw Platform::MissingArgumentError("UIWindow::setRootViewController: the controller is missing");
    }
    if (rootViewController_) {
        rootViewController_->returnView(rootViewController_->view().removeFromSuperview());
    }
    rootViewController_ = std::move(controller);
    addSubview(rootViewController_->takeView());
    setNeedsLayout();
}

void UIWindow::layoutSubviews()
{
    UIView::layoutSubviews();
    if (rootViewController_) {
        Device::Size size = bounds().size;
        rootViewController_->view().setFrame(
            {{0, statusBarHeight}, {size.width, std::max(size.height - statusBarHeight, 0.0)}});
    }
}

void UIWindow::draw(Device::Canvas& canvas) const
{
    Device::Rect bar{{0, 0}, {bounds().size.width, statusBarHeight}};
    canvas.fillRect(bar, Palette::statusBar);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[8];
    std::strftime(clock, sizeof clock, "%H:%M", &local);
    const Device::TextMetrics& metrics = canvas.metrics();
    canvas.drawText(clock,
                    {(bar.size.width - metrics.measure(clock, statusFont).width) / 2,
                     (statusBarHeight - metrics.lineHeight(statusFont)) / 2},
                    statusFont, Palette::text);
}

void UIWindow::drawScreen(Device::Canvas& canvas) const
{
    drawHierarchy(canvas);
    if (const UIAlertController* alert = visibleAlert()) {
        canvas.save();
        canvas.translate(frame().origin.x, frame().origin.y);
        alert->draw(canvas, bounds());
        canvas.restore();
    }
}

void UIWindow::forget(const UIView& subtree)
{
    if (contains(subtree, firstResponder_)) {
        firstResponder_->resignFirstResponder();
    }
    if (contains(subtree, touchedView_)) {
        std::exchange(touchedView_, nullptr)->touchesCancelled();
    }
}

void UIWindow::sendTouchBegan(Device::Point point)
{
    sendTouchCancelled();
    if (visibleAlert() != nullptr) {
        alertTouch_ = visibleAlertCancelFrame().contains(point);
        return;
    }
    touchedView_ = hitTest(point);
    if (touchedView_ != nullptr) {
        touchedView_->touchesBegan(point);
    }
}

void UIWindow::sendTouchMoved(Device::Point point)
{
    if (touchedView_ != nullptr) {
        touchedView_->touchesMoved(point);
    }
}

void UIWindow::sendTouchEnded(Device::Point point)
{
    if (alertTouch_) {
        alertTouch_ = false;
        if (visibleAlertCancelFrame().contains(point)) {
            dismissAlert();
        }
        return;
    }
    if (UIView* view = std::exchange(touchedView_, nullptr)) {
        view->touchesEnded(point);
    }
}

void UIWindow::sendTouchCancelled()
{
    alertTouch_ = false;
    if (UIView* view = std::exchange(touchedView_, nullptr)) {
        view->touchesCancelled();
    }
}

void UIWindow::sendText(std::string_view utf8)
{
    if (visibleAlert() == nullptr && firstResponder_ != nullptr) {
        firstResponder_->insertText(utf8);
    }
}

void UIWindow::sendMarkedText(std::string_view utf8)
{
    if (visibleAlert() == nullptr && firstResponder_ != nullptr) {
        firstResponder_->setMarkedText(utf8);
    }
}

void UIWindow::sendKey(Device::KeyPress press)
{
    if (visibleAlert() != nullptr) {
        if (press == Device::KeyPress{Device::Key::Return} ||
            press == Device::KeyPress{Device::Key::Escape}) {
            dismissAlert();
        }
        return;
    }
    if (firstResponder_ != nullptr) {
        firstResponder_->keyPressed(press);
    }
}

void UIWindow::presentAlert(std::unique_ptr<UIAlertController> alert)
{
    if (!alert) {
        throw Platform::MissingArgumentError("UIWindow::presentAlert: the alert is missing");
    }
    alerts_.push_back(std::move(alert));
    if (alerts_.size() == 1) {
        // The page loses the touch that is going on: the alert covers it now.
        sendTouchCancelled();
        setNeedsDisplay();
    }
}

const UIAlertController* UIWindow::visibleAlert() const
{
    return alerts_.empty() ? nullptr : alerts_.front().get();
}

Device::Rect UIWindow::visibleAlertCancelFrame() const
{
    const UIAlertController* alert = visibleAlert();
    return alert != nullptr ? alert->cancelButtonFrame(bounds(), UIScreen::mainScreen().textMetrics())
                            : Device::Rect{};
}

Device::Rect UIWindow::visibleAlertFrame() const
{
    const UIAlertController* alert = visibleAlert();
    return alert != nullptr ? alert->frame(bounds(), UIScreen::mainScreen().textMetrics()) : Device::Rect{};
}

void UIWindow::dismissAlert()
{
    if (alerts_.empty()) {
        throw Platform::InvalidOperationError("UIWindow::dismissAlert: no alert is shown");
    }
    std::unique_ptr<UIAlertController> alert = std::move(alerts_.front());
    alerts_.pop_front();
    alertTouch_ = false;
    if (alert->cancelHandler()) {
        Platform::RunLoop::main().post(alert->cancelHandler());
    }
    setNeedsDisplay();
}

} // namespace UIKit
