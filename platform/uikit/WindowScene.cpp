/*
 * Carries the device's requests to the app's key window and the window's state back. The window is
 * looked up when it is needed and never stored; most calls lay it out first, so that frames and
 * hits agree with what is drawn. Points come in screen coordinates and are shifted into the
 * window's, and rectangles go out shifted the other way. Most input passes through inputWindow(),
 * which gives nothing while the app is inactive. Calls that name a view first look it up in the
 * window's own tree, and are refused while an alert is shown.
 */
#include "uikit/WindowScene.h"

#include "core/MissingArgumentError.h"
#include "uikit/Palette.h"
#include "uikit/UIApplication.h"
#include "uikit/UIScreen.h"
#include "uikit/UITextField.h"
#include "uikit/UIWindow.h"

namespace UIKit {

namespace {
// The key window, laid out: what it answers and where touches land must match what is drawn.
UIWindow* laidOutKeyWindow()
{
    UIWindow* window = UIWindow::keyWindow();
    if (window != nullptr) {
        window->layoutIfNeeded();
    }
    return window;
}

// The visitor returns true to keep the walk going, so the root and its descendants are marked, not
// only the root.
void needLayoutEverywhere(UIView& view)
{
    view.walk([](UIView& each) {
        each.setNeedsLayout();
        return true;
    });
}

// With the window's origin at (10, 20) the screen point (15, 50) becomes (5, 30); toScreen() is
// the inverse.
Device::Point toWindow(const UIWindow& window, Device::Point point)
{
    return {point.x - window.frame().origin.x, point.y - window.frame().origin.y};
}

// The two spaces differ by a shift alone, so the size passes through unchanged.
Device::Rect toScreen(const UIWindow& window, Device::Rect rect)
{
    return {{rect.origin.x + window.frame().origin.x, rect.origin.y + window.frame().origin.y}, rect.size};
}

// The view of the window's tree that the device refers to, as the window holds it.
UIView* find(UIView& root, const Device::ExposedView& exposed)
{
    // Comparing addresses turns the device's const reference into the window's own mutable view
    // without a cast, and leaves nullptr for a view of another tree.
    UIView* found = nullptr;
    root.walk([&](UIView& view) {
        if (&view == &exposed) {
            found = &view;
        }
        // False ends the walk at the match.
        return found == nullptr;
    });
    return found;
}
} // namespace

WindowScene::WindowScene(LifecycleHandler lifecycle) : lifecycle_(std::move(lifecycle))
{
    // An empty std::function would otherwise throw only when the first lifecycle request calls it.
    // The member is tested because the parameter has been moved from.
    if (!lifecycle_) {
        throw Platform::MissingArgumentError("WindowScene: the lifecycle handler is missing");
    }
}

// The window itself is the root, with its root view controller's view somewhere below it; nullptr
// while there is no key window.
const Device::ExposedView* WindowScene::rootView() const
{
    return laidOutKeyWindow();
}

std::vector<Device::ExposedAlert> WindowScene::alerts() const
{
    std::vector<Device::ExposedAlert> exposed;
    UIWindow* window = laidOutKeyWindow();
    if (window == nullptr) {
        return exposed;
    }
    // The element is built before it is pushed, so exposed.empty() is true for the front alert
    // alone: three queued alerts give true, false, false. The empty braces are the frames, filled
    // in below.
    for (const auto& alert : window->alerts()) {
        exposed.push_back({alert->title(),
                           alert->message(),
                           alert->cancelTitle(),
                           {},
                           exposed.empty(),
                           {},
                           alert->accessibilityViewIsModal()});
    }
    // Only the front alert is on the screen, so the waiting ones keep empty frames. A queue that
    // is not empty also means that visibleAlert() has an alert to give here.
    if (!exposed.empty()) {
        exposed.front().frame = toScreen(*window, window->visibleAlertFrame());
        exposed.front().cancelFrame = toScreen(*window, window->visibleAlertCancelFrame());
        const Device::TextMetrics& metrics = UIScreen::mainScreen().textMetrics();
        exposed.front().titleFrame =
            toScreen(*window, window->visibleAlert()->titleFrame(window->bounds(), metrics));
        exposed.front().messageFrame =
            toScreen(*window, window->visibleAlert()->messageFrame(window->bounds(), metrics));
    }
    return exposed;
}

std::optional<Device::ExposedMenu> WindowScene::menu() const
{
    UIWindow* window = laidOutKeyWindow();
    const UIEditMenu* menu = window != nullptr ? window->editMenu() : nullptr;
    if (menu == nullptr) {
        return std::nullopt;
    }
    const Device::TextMetrics& metrics = UIScreen::mainScreen().textMetrics();
    Device::ExposedMenu exposed;
    exposed.frame = toScreen(*window, menu->frame(window->bounds(), metrics));
    exposed.highlighted = menu->highlighted();
    // Items that cannot be chosen are listed too, with their enabled flag false, so positions in
    // this list match the menu's own indices.
    for (std::size_t i = 0; i < menu->items().size(); ++i) {
        const UIEditMenu::Item& item = menu->items()[i];
        exposed.items.push_back(
            {item.title, item.enabled, toScreen(*window, menu->itemFrame(i, window->bounds(), metrics))});
    }
    return exposed;
}

Device::Size WindowScene::screenSize() const
{
    return UIScreen::mainScreen().bounds().size;
}

void WindowScene::layoutIfNeeded()
{
    // Called for its side effect; the window it returns is not needed.
    laidOutKeyWindow();
}

void WindowScene::draw(Device::Canvas& canvas) const
{
    UIWindow* window = laidOutKeyWindow();
    if (window == nullptr) {
        // Without a window nothing else would paint the canvas, so the whole screen is filled
        // rather than left with what it held.
        canvas.fillRect(UIScreen::mainScreen().bounds(), Palette::white);
        return;
    }
    window->drawScreen(canvas);
}

// The window is laid out before it gets the point, so the touch lands on the view that is there
// now. The modifiers go along because the window keeps them for the whole touch.
void WindowScene::touchBegan(Device::Point point, Device::Modifiers held)
{
    if (UIWindow* window = inputWindow()) {
        window->sendTouchBegan(toWindow(*window, point), held);
    }
}

void WindowScene::touchMoved(Device::Point point)
{
    if (UIWindow* window = inputWindow()) {
        window->sendTouchMoved(toWindow(*window, point));
    }
}

void WindowScene::touchEnded(Device::Point point)
{
    if (UIWindow* window = inputWindow()) {
        window->sendTouchEnded(toWindow(*window, point));
    }
}

void WindowScene::secondaryClick(Device::Point point)
{
    if (UIWindow* window = inputWindow()) {
        window->sendSecondaryClick(toWindow(*window, point));
    }
}

void WindowScene::pointerMoved(Device::Point point)
{
    if (UIWindow* window = inputWindow()) {
        window->sendPointerMoved(toWindow(*window, point));
    }
}

void WindowScene::wheelTurned(Device::Point point, int notches)
{
    if (UIWindow* window = inputWindow()) {
        window->sendWheel(toWindow(*window, point), notches);
    }
}

void WindowScene::touchCancelled()
{
    if (UIWindow* window = inputWindow()) {
        window->sendTouchCancelled();
    }
}

// Checks the layers from the front: an alert hides the page, then the open edit menu covers part
// of it, and only then is the page's view asked. It does not go through inputWindow(), so it
// answers for an inactive app as well.
bool WindowScene::editsTextAt(Device::Point point) const
{
    UIWindow* window = laidOutKeyWindow();
    if (window == nullptr || window->visibleAlert() != nullptr) {
        return false;
    }
    // A point inside the menu's frame is not over text, even where an entry lies beneath the menu.
    if (const UIEditMenu* menu = window->editMenu();
        menu != nullptr && menu->frame(window->bounds(), UIScreen::mainScreen().textMetrics())
                               .contains(toWindow(*window, point))) {
        return false;
    }
    const UIView* view = window->hitTest(toWindow(*window, point));
    return view != nullptr && view->takesText();
}

void WindowScene::textInput(std::string_view utf8)
{
    if (UIWindow* window = inputWindow()) {
        window->sendText(utf8);
    }
}

// Goes to the laid-out key window directly, so unlike textInput() it also reaches the window while
// the app is inactive.
void WindowScene::markedText(std::string_view utf8)
{
    if (UIWindow* window = laidOutKeyWindow()) {
        window->sendMarkedText(utf8);
    }
}

std::optional<Device::Rect> WindowScene::caretRect() const
{
    const UIWindow* window = UIWindow::keyWindow();
    if (window == nullptr || window->firstResponder() == nullptr) {
        return std::nullopt;
    }
    // The view answers in screen coordinates already, so toScreen() must not be applied again.
    return window->firstResponder()->caretRectOnScreen();
}

void WindowScene::keyPressed(Device::KeyPress press)
{
    if (UIWindow* window = inputWindow()) {
        window->sendKey(press);
    }
}

bool WindowScene::isActive() const
{
    return UIApplication::isActive();
}

UIWindow* WindowScene::inputWindow() const
{
    // Activity is tested first, so an inactive app's window is not laid out for input that it will
    // not get.
    return isActive() ? laidOutKeyWindow() : nullptr;
}

void WindowScene::lifecycle(Device::LifecycleRequest request)
{
    // The handler runs first because it may change the active state, and the test below has to see
    // the state after the request.
    lifecycle_(request);
    // A finger on the screen when the app stops being active is lifted elsewhere.
    if (UIWindow* window = UIWindow::keyWindow(); window != nullptr && !isActive()) {
        // Sent straight to the window: touchCancelled() goes through inputWindow(), which gives
        // nullptr once the app is inactive, and the touch would stay open.
        window->sendTouchCancelled();
    }
}

void WindowScene::textMetricsChanged()
{
    if (UIWindow* window = UIWindow::keyWindow()) {
        // Frames measured with the old metrics no longer fit, so the views are only marked here
        // and laid out at the next laidOutKeyWindow(). Drawing is asked for separately, since text
        // can change its look where no frame moves.
        needLayoutEverywhere(*window);
        window->setNeedsDisplay();
    }
}

bool WindowScene::accessibilityAction(const Device::ExposedView& exposed, Device::AccessibilityAction action)
{
    UIWindow* window = laidOutKeyWindow();
    // A modal alert puts the page out of reach, as it does for a finger.
    UIView* view = window != nullptr && window->visibleAlert() == nullptr ? find(*window, exposed) : nullptr;
    if (view == nullptr) {
        return false;
    }
    // Increment and Decrement return this flag, so a view without the trait is left alone and the
    // caller hears that nothing was done.
    const bool adjustable = (view->accessibilityTraits() & UIAccessibilityTraitAdjustable) != 0;
    switch (action) {
    case Device::AccessibilityAction::Activate:
        return view->accessibilityActivate();
    case Device::AccessibilityAction::Increment:
        if (adjustable) {
            view->accessibilityIncrement();
        }
        return adjustable;
    case Device::AccessibilityAction::Decrement:
        if (adjustable) {
            view->accessibilityDecrement();
        }
        return adjustable;
    }
    // Reached only by a value outside the three cases.
    return false;
}

bool WindowScene::replaceText(const Device::ExposedView& entry, std::size_t start, std::size_t end,
                              std::string_view text)
{
    UIWindow* window = laidOutKeyWindow();
    UIView* view = window != nullptr && window->visibleAlert() == nullptr ? find(*window, entry) : nullptr;
    // A dynamic_cast of nullptr gives nullptr, so the one test below covers no window, an alert in
    // front, a view not found and a view that is no text field.
    auto* field = dynamic_cast<UITextField*>(view);
    if (field == nullptr) {
        return false;
    }
    field->replaceText(start, end, text);
    return true;
}

bool WindowScene::revealCharacter(const Device::ExposedView& entry, std::size_t index)
{
    UIWindow* window = laidOutKeyWindow();
    UIView* view = window != nullptr && window->visibleAlert() == nullptr ? find(*window, entry) : nullptr;
    auto* field = dynamic_cast<UITextField*>(view);
    // Passes on the field's own answer, where replaceText() and selectText() return true as soon
    // as the field is found.
    return field != nullptr && field->revealCharacter(index);
}

bool WindowScene::selectText(const Device::ExposedView& entry, std::size_t anchor, std::size_t caret)
{
    UIWindow* window = laidOutKeyWindow();
    UIView* view = window != nullptr && window->visibleAlert() == nullptr ? find(*window, entry) : nullptr;
    auto* field = dynamic_cast<UITextField*>(view);
    if (field == nullptr) {
        return false;
    }
    field->select(anchor, caret);
    return true;
}

bool WindowScene::focus(const Device::ExposedView& exposed)
{
    UIWindow* window = laidOutKeyWindow();
    UIView* view = window != nullptr && window->visibleAlert() == nullptr ? find(*window, exposed) : nullptr;
    // The window has the last word: a view that is in the tree but not in the tab order still
    // gives false.
    return view != nullptr && window->focus(*view);
}

void WindowScene::rotate(Device::Rotation rotation)
{
    UIScreen::mainScreen().rotate(rotation);
}

} // namespace UIKit
