/*
 * Decides who gets each touch, key, wheel turn and piece of text, and draws the screen to match.
 * Input goes to the alert at the front of the queue or to an open edit menu, which are not up
 * together, and reaches the page only when neither is there. A touch stays with the view it began
 * in; keys go to the first responder, which an alert masks but does not clear. Focus changes run
 * through setFirstResponder, which closes the menu, then tells both views and the observers.
 * Drawing goes from the page up to the alert.
 */
#include "uikit/UIWindow.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "core/RunLoop.h"
#include "uikit/Palette.h"
#include "uikit/UIApplication.h"
#include "uikit/UIScreen.h"

#include <algorithm>

namespace UIKit {

namespace {
// Returns a reference, so that callers assign through it as well as read it. Null until a window
// becomes key, and again once that window is destroyed.
UIWindow*& keyWindowSlot()
{
    static UIWindow* window = nullptr;
    return window;
}

// Shared by statusBarHeight() and draw(), so the bar is measured with the font it is drawn in.
constexpr Device::Font statusFont{12, Device::FontWeight::Bold};

// Keys that the alert's one button takes, as it would take a tap.
bool dismissesAlert(Device::KeyPress press)
{
    using Device::Key;
    return press == Key::Return || press == Key::Space || press == Key::Escape;
}

// The keys that open the edit menu, as desktops have them, and close it again.
bool opensEditMenu(Device::KeyPress press)
{
    using Device::Key;
    return press == Key::Menu || press == Device::KeyPress{Key::F10, Device::Modifiers::Shift};
}

constexpr Device::KeyPress nextFocus{Device::Key::Tab};
constexpr Device::KeyPress previousFocus{Device::Key::Tab, Device::Modifiers::Shift};
constexpr double focusRingRadius = 6;

// Climbs from view to the top of its chain, so the cost is its depth, not the size of the subtree.
// A view contains itself; a null view is in nothing.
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
    // Another window may have become key since; its place must stay.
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
        // The window owns the old view, so it has to leave the hierarchy before its controller is
        // replaced, or it would stay on as a subview. Handed back, it goes away with that
        // controller.
        rootViewController_->returnView(rootViewController_->view().removeFromSuperview());
    }
    rootViewController_ = std::move(controller);
    // Loads the view if nothing has yet. From here on the controller only points at it, and its
    // setView() raises an error.
    addSubview(rootViewController_->takeView());
    setNeedsLayout();
}

double UIWindow::statusBarHeight()
{
    // At least 20, more when the font needs it: a line height of 16 gives 20, one of 26 gives 26.
    return std::max(20.0, UIScreen::mainScreen().textMetrics().lineHeight(statusFont));
}

void UIWindow::layoutSubviews()
{
    UIView::layoutSubviews();
    if (rootViewController_) {
        Device::Size size = bounds().size;
        // The root view gets what the status bar leaves: with a bar of 20, a 320 by 480 window
        // gives it 320 by 460 at y 20. A window lower than the bar gives height 0, not a negative
        // one.
        rootViewController_->view().setFrame(
            {{0, statusBarHeight()}, {size.width, std::max(size.height - statusBarHeight(), 0.0)}});
    }
}

void UIWindow::draw(Device::Canvas& canvas) const
{
    Device::Rect bar{{0, 0}, {bounds().size.width, statusBarHeight()}};
    canvas.fillRect(bar, Palette::statusBar);
    const std::string clock = clock_.drawnText();
    const Device::TextMetrics& metrics = canvas.metrics();
    // Centred both ways: a clock 40 wide in a bar 320 wide starts at x 140.
    canvas.drawText(clock,
                    {(bar.size.width - metrics.measure(clock, statusFont).width) / 2,
                     (bar.size.height - metrics.lineHeight(statusFont)) / 2},
                    statusFont, Palette::text);
}

void UIWindow::setStatusBarNeedsDisplay() const
{
    if (isKeyWindow()) {
        // Just the strip of the bar, moved to screen coordinates, so a change of the clock does
        // not redraw the page.
        UIScreen::mainScreen().setNeedsDisplay({frame().origin, {bounds().size.width, statusBarHeight()}});
    }
}

void UIWindow::drawScreen(Device::Canvas& canvas) const
{
    drawHierarchy(canvas);
    // Above every view, so that no clip cuts it; not while the edit menu, which the keys go to, is
    // open over it.
    if (const UIView* focused = focusedView();
        focused != nullptr && !editMenu_ && focused->isHittable() && UIApplication::isActive()) {
        canvas.drawFocusRing(focusRingOnScreen(*focused), focusRingRadius, Palette::focusRing);
    }
    if (editMenu_) {
        canvas.save();
        // The menu, like the alert below, is laid out in window coordinates, while this canvas is
        // in the screen's.
        canvas.translate(frame().origin.x, frame().origin.y);
        editMenu_->draw(canvas, bounds());
        canvas.restore();
    }
    if (const UIAlertController* alert = visibleAlert()) {
        canvas.save();
        canvas.translate(frame().origin.x, frame().origin.y);
        alert->draw(canvas, bounds());
        canvas.restore();
    }
}

// Drops the window's plain pointers into the subtree, none of which owns its view, so that none is
// left dangling if the views are destroyed.
void UIWindow::forget(const UIView& subtree)
{
    if (contains(subtree, firstResponder_)) {
        firstResponder_->resignFirstResponder();
    }
    // Checked after resigning, because setFirstResponder(nullptr) records the view that resigned
    // as focusPlace_.
    if (contains(subtree, focusPlace_)) {
        focusPlace_ = nullptr;
    }
    if (contains(subtree, touchedView_)) {
        std::exchange(touchedView_, nullptr)->touchesCancelled();
    }
}

void UIWindow::sendTouchBegan(Device::Point point, Device::Modifiers held)
{
    // A touch that never ended is cancelled first, so its view is not left waiting and no alert or
    // menu flag carries over into this one.
    sendTouchCancelled();
    touchModifiers_ = held;
    if (visibleAlert() != nullptr) {
        // Only a touch that begins on the button can dismiss the alert. Any other is swallowed
        // here, and touchedView_ stays null, so its later phases reach no view.
        alertTouch_ = visibleAlertCancelFrame().contains(point);
        return;
    }
    if (editMenu_) {
        // A touch off the menu only closes it; the page does not get it.
        menuTouch_ = editMenu_->itemAt(point, bounds(), UIScreen::mainScreen().textMetrics());
        menuTouching_ = menuTouch_.has_value();
        if (!menuTouching_) {
            closeEditMenu();
        }
        return;
    }
    touchedView_ = hitTest(point);
    if (touchedView_ != nullptr) {
        if (touchedView_->touchFocus() == TouchFocus::AtBegin) {
            touchedView_->becomeFirstResponder();
        }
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
        // Sliding off the button before letting go keeps the alert up.
        if (visibleAlertCancelFrame().contains(point)) {
            dismissAlert();
        }
        return;
    }
    if (std::exchange(menuTouching_, false)) {
        // Chosen where the touch both began and ended, as a button is; an item that is not
        // enabled does nothing.
        const Device::TextMetrics& metrics = UIScreen::mainScreen().textMetrics();
        // The menu may have closed since the touch began, hence the first test. menuTouch_ has a
        // value here, as menuTouching_ is set only along with one.
        if (editMenu_ && editMenu_->itemAt(point, bounds(), metrics) == menuTouch_ &&
            editMenu_->actionAt(*menuTouch_)) {
            chooseFromEditMenu(editMenu_->actionAt(*menuTouch_));
        }
        return;
    }
    // Let go of before the view's code runs: if touchesEnded presents an alert, the
    // sendTouchCancelled() in there finds no view and does not cancel a touch that has ended.
    if (UIView* view = std::exchange(touchedView_, nullptr)) {
        if (view->touchFocus() == TouchFocus::AtEndInside &&
            view->pointInside(view->convertFromWindow(point))) {
            view->becomeFirstResponder();
        }
        view->touchesEnded(point);
    }
}

void UIWindow::sendTouchCancelled()
{
    alertTouch_ = false;
    menuTouching_ = false;
    if (UIView* view = std::exchange(touchedView_, nullptr)) {
        view->touchesCancelled();
    }
}

void UIWindow::sendWheel(Device::Point point, int notches)
{
    if (visibleAlert() != nullptr || editMenu_) {
        return;
    }
    // Offered to the deepest view first, then outwards, so an inner view that declines, say one
    // with nothing left to scroll, passes the turn to the one around it.
    for (UIView* view = hitTest(point); view != nullptr; view = view->superview()) {
        if (view->wheelTurned(notches)) {
            return;
        }
    }
}

void UIWindow::sendText(std::string_view utf8)
{
    if (editMenu_) {
        return;
    }
    if (UIView* focused = focusedView(); focused != nullptr && focused->takesText()) {
        focused->insertText(utf8);
        return;
    }
    // With no view taking text, spaces still count as key presses and the rest is dropped: "a b c"
    // sends Space twice. focusedView() is null under an alert, so a typed space gets here and
    // dismisses it.
    for (char c : utf8) {
        if (c == ' ') {
            sendKey(Device::Key::Space);
        }
    }
}

void UIWindow::sendMarkedText(std::string_view utf8)
{
    // Composed text is dropped, not kept for later, while an alert or the menu is up.
    if (visibleAlert() == nullptr && !editMenu_ && firstResponder_ != nullptr) {
        firstResponder_->setMarkedText(utf8);
    }
}

void UIWindow::sendKey(Device::KeyPress press)
{
    if (visibleAlert() != nullptr) {
        if (dismissesAlert(press)) {
            dismissAlert();
        }
        return;
    }
    if (editMenu_) {
        editMenuKey(press);
        return;
    }
    // When the menu cannot open, because the first responder offers none, the key goes on to that
    // view as an ordinary one.
    if (opensEditMenu(press) && showEditMenu()) {
        return;
    }
    if (press == nextFocus || press == previousFocus) {
        moveFocus(press == nextFocus);
    } else if (firstResponder_ != nullptr) {
        firstResponder_->keyPressed(press);
    }
}

void UIWindow::editMenuKey(Device::KeyPress press)
{
    using Device::Key;
    using Move = void (UIEditMenu::*)();
    // Keys that only move the highlight; each calls one member function of the menu and redraws.
    static constexpr std::pair<Key, Move> moves[] = {
        {Key::Down, &UIEditMenu::highlightNext},
        {Key::Up, &UIEditMenu::highlightPrevious},
        {Key::Home, &UIEditMenu::highlightFirst},
        {Key::End, &UIEditMenu::highlightLast},
    };
    for (const auto& [key, move] : moves) {
        if (press == key) {
            (editMenu_.get()->*move)();
            setNeedsDisplay();
            return;
        }
    }
    // Return with no action highlighted leaves the menu open. Keys not named here are swallowed,
    // so nothing is typed into the page behind the menu.
    if (press == Device::Key::Return && editMenu_->highlightedAction()) {
        chooseFromEditMenu(editMenu_->highlightedAction());
    } else if (press == Device::Key::Escape || opensEditMenu(press)) {
        closeEditMenu();
    }
}

void UIWindow::sendSecondaryClick(Device::Point point)
{
    if (visibleAlert() != nullptr) {
        return;
    }
    // A menu already open closes first, as another click outside it would close it.
    closeEditMenu();
    sendTouchCancelled();
    UIView* view = hitTest(point);
    // The click may land on a part inside the view that offers the menu, so the nearest one
    // outwards is taken.
    while (view != nullptr && !view->offersEditMenu()) {
        view = view->superview();
    }
    // showEditMenu() works on the first responder, so the view must hold the focus first; if it
    // refuses, no menu opens.
    if (view != nullptr && (view->isFirstResponder() || view->becomeFirstResponder())) {
        showEditMenu(point);
    }
}

void UIWindow::sendPointerMoved(Device::Point point)
{
    if (editMenu_) {
        const std::optional<std::size_t> item =
            editMenu_->itemAt(point, bounds(), UIScreen::mainScreen().textMetrics());
        // Redraws only when highlight() answers true, not on every move of the pointer.
        if (item && editMenu_->highlight(*item)) {
            setNeedsDisplay();
        }
    }
}

bool UIWindow::showEditMenu(std::optional<Device::Point> at)
{
    UIView* target = firstResponder_;
    if (visibleAlert() != nullptr || target == nullptr || !target->offersEditMenu()) {
        return false;
    }
    // The anchor is in window coordinates: the point given, else the lower left of the caret, else
    // the lower left corner of the view.
    Device::Point anchor = target->convertToWindow({0, target->bounds().size.height});
    if (at) {
        anchor = *at;
    } else if (const std::optional<Device::Rect> caret = target->caretRectOnScreen()) {
        // From screen to window: a caret with left edge 150 and bottom 220, in a window at (100,
        // 50), gives (50, 170).
        anchor = {caret->minX() - frame().origin.x, caret->maxY() - frame().origin.y};
    }
    // The menu keeps a plain pointer to the target. That holds because setFirstResponder() closes
    // the menu before the focus leaves it.
    editMenu_ = std::make_unique<UIEditMenu>(
        [target](UIEditAction action) { return target->canPerformEditAction(action); }, anchor);
    menuTouching_ = false;
    setNeedsDisplay();
    return true;
}

void UIWindow::closeEditMenu()
{
    if (editMenu_) {
        editMenu_.reset();
        menuTouching_ = false;
        setNeedsDisplay();
    }
}

void UIWindow::chooseFromEditMenu(std::optional<UIEditAction> action)
{
    // Closed before the action runs, so the action finds no menu open. The action came by value
    // and outlives the menu destroyed here.
    closeEditMenu();
    if (action && firstResponder_ != nullptr) {
        firstResponder_->performEditAction(*action);
    }
}

UIView* UIWindow::focusedView() const
{
    // firstResponder_ itself is kept under an alert, so the focus is back as soon as the last
    // alert goes.
    return visibleAlert() == nullptr ? firstResponder_ : nullptr;
}

// The tab order: depth first, a view before its subviews, gathered anew on each call so that it
// follows changes to the hierarchy.
std::vector<UIView*> UIWindow::focusableViews() const
{
    std::vector<UIView*> focusable;
    for (const auto& subview : subviews()) {
        subview->walk([&focusable](UIView& view) {
            if (view.isHidden() || !view.isUserInteractionEnabled()) {
                // Skips everything below as well, so a control inside a hidden or disabled view
                // cannot be reached by Tab.
                return false;
            }
            if (view.canBecomeFirstResponder()) {
                focusable.push_back(&view);
            }
            return true;
        });
    }
    return focusable;
}

void UIWindow::moveFocus(bool forward)
{
    std::vector<UIView*> focusable = focusableViews();
    if (focusable.empty()) {
        return;
    }
    std::size_t count = focusable.size();
    // With no first responder, the search starts from the view that last resigned, so Tab carries
    // on from there.
    auto current = std::find(focusable.begin(), focusable.end(),
                             firstResponder_ != nullptr ? firstResponder_ : focusPlace_);
    // Without a place to start from, Tab takes the first view and Shift+Tab the last.
    std::size_t next = forward ? 0 : count - 1;
    if (current != focusable.end()) {
        auto index = static_cast<std::size_t>(current - focusable.begin());
        // Wraps at both ends: of 3 views, forward from 2 gives 3 % 3 = 0, back from 0 gives 2 % 3
        // = 2. Adding count before subtracting keeps the unsigned index from going below zero.
        next = forward ? (index + 1) % count : (index + count - 1) % count;
    }
    if (focusable[next]->becomeFirstResponder()) {
        focusable[next]->didFocusByTab();
    }
}

// Focuses a view as Tab would, and only one that Tab can reach. A view that already has the focus
// gives true without being told again.
bool UIWindow::focus(UIView& view)
{
    const std::vector<UIView*> focusable = focusableViews();
    if (std::find(focusable.begin(), focusable.end(), &view) == focusable.end()) {
        return false;
    }
    if (firstResponder_ != &view && view.becomeFirstResponder()) {
        view.didFocusByTab();
    }
    return firstResponder_ == &view;
}

void UIWindow::addFocusObserver(FocusObserver observer)
{
    focusObservers_.push_back(std::move(observer));
}

void UIWindow::setFirstResponder(UIView* view)
{
    if (view == firstResponder_) {
        return;
    }
    // The menu acts on the first responder: it does not outlive it.
    closeEditMenu();
    // Stored before either view is told, so their callbacks see the new first responder and may
    // change it again.
    UIView* previous = std::exchange(firstResponder_, view);
    // Resigned with nothing after it, a view keeps its place in the tab order.
    focusPlace_ = view == nullptr ? previous : nullptr;
    if (previous != nullptr) {
        previous->didResignFirstResponder();
    }
    // Unless what the old one did on resigning moved the focus on already.
    if (view != nullptr && firstResponder_ == view) {
        view->didBecomeFirstResponder();
    }
    // Where the ring was and where it is now.
    for (const UIView* ringed : {previous, view}) {
        if (ringed != nullptr) {
            setFocusRingNeedsDisplay(*ringed);
        }
    }
    // Last, when both views have settled, so observers read the final state.
    focusChanged();
}

void UIWindow::setFocusRingNeedsDisplay(const UIView& view) const
{
    if (isKeyWindow()) {
        const Device::Rect ring = focusRingOnScreen(view);
        constexpr double reach = Device::Canvas::focusRingReach;
        // The ring reaches beyond its rectangle, so the area grows on every side, or traces would
        // stay behind. With a reach of 4, a 100 by 30 ring at (10, 10) redraws 108 by 38 at (6,
        // 6).
        UIScreen::mainScreen().setNeedsDisplay({{ring.minX() - reach, ring.minY() - reach},
                                                {ring.size.width + 2 * reach, ring.size.height + 2 * reach}});
    }
}

void UIWindow::applicationDidChangeActivity(bool active)
{
    if (!active) {
        closeEditMenu();
    }
    if (firstResponder_ != nullptr) {
        // Redrawn both ways: drawScreen() shows the ring only while the app is active.
        setFocusRingNeedsDisplay(*firstResponder_);
        firstResponder_->applicationDidChangeActivity(active);
    }
}

Device::Rect UIWindow::focusRingOnScreen(const UIView& view) const
{
    Device::Rect ring = view.focusRingRect();
    Device::Point origin = view.convertToWindow(ring.origin);
    // From the view's bounds through the window to the screen. Only the origin changes, as these
    // steps move but do not scale.
    return {{frame().origin.x + origin.x, frame().origin.y + origin.y}, ring.size};
}

void UIWindow::focusChanged()
{
    // A copy: an observer may add observers.
    std::vector<FocusObserver> observers = focusObservers_;
    // One added during this round is first told at the next change.
    for (const FocusObserver& observer : observers) {
        observer(*this);
    }
}

void UIWindow::presentAlert(std::unique_ptr<UIAlertController> alert)
{
    if (!alert) {
        throw Platform::MissingArgumentError("UIWindow::presentAlert: the alert is missing");
    }
    alerts_.push_back(std::move(alert));
    // Only the front alert shows. A later one waits in the queue and disturbs nothing until those
    // before it are dismissed.
    if (alerts_.size() == 1) {
        closeEditMenu();
        // The page loses the touch that is going on: the alert covers it now.
        sendTouchCancelled();
        setNeedsDisplay();
        // The first responder has not changed, but focusedView() is now null.
        focusChanged();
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
    // Taken out of the queue first, but kept alive here until its handler has been read.
    std::unique_ptr<UIAlertController> alert = std::move(alerts_.front());
    alerts_.pop_front();
    alertTouch_ = false;
    if (alert->cancelHandler()) {
        // Posted, not called, so the handler runs from the run loop after the touch or key that
        // dismissed the alert has been dealt with.
        Platform::RunLoop::main().post(alert->cancelHandler());
    }
    setNeedsDisplay();
    // To the next alert, or back to the first responder the page kept meanwhile.
    focusChanged();
}

} // namespace UIKit
