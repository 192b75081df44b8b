/*
 * Turns what the device sends into event lines and applies a small part of an app's behaviour to a
 * tree of test views. An input method records its event first and then changes state, so the
 * effects it records follow their cause. A touch is tied together by pressed_, set when it begins
 * and cleared when it ends or is cancelled; typing goes to focused_. While alerts are queued, the
 * front one takes the touches. Drawing reads this same state and changes nothing but the draw
 * count.
 */
#include "support/RecordingScene.h"

#include "core/InvalidOperationError.h"
#include "core/RunLoop.h"
#include "core/TextBoundaries.h"
#include "device/ScriptFormat.h"

#include <cstdio>

namespace TestSupport {

using namespace Device;

namespace {

constexpr Color white{255, 255, 255, 255};
constexpr Color black{0, 0, 0, 255};
constexpr Color grey{142, 142, 147, 255};
constexpr Color tint{0, 122, 255, 255};
constexpr Rect alertBox{{37, 240}, {300, 200}};

std::string decimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

const char* lifecycleName(LifecycleRequest request)
{
    // Indexed by the request's numeric value, so the names must keep the order of the enumerators.
    static const char* const names[] = {"ResignActive", "EnterBackground", "EnterForeground", "BecomeActive",
                                        "Terminate"};
    return names[static_cast<int>(request)];
}

void drawCentred(Canvas& canvas, const std::string& text, Rect frame, Font font, Color color)
{
    // The text's corner is the frame's centre less half the measured size: text of 100x20 in the
    // cancel frame, centred at (187,402), starts at (137,392).
    Size size = canvas.metrics().measure(text, font);
    canvas.drawText(text, {frame.center().x - size.width / 2, frame.center().y - size.height / 2}, font,
                    color);
}

void drawView(Canvas& canvas, const TestView& view)
{
    Font body;
    Rect frame = view.frameOnScreen();
    switch (view.kind()) {
    case ViewKind::Label:
        canvas.drawText(view.text_, frame.origin, body, black);
        break;
    case ViewKind::Entry: {
        canvas.strokeRoundedRect(frame, 5, 1, grey);
        // Saved and restored around the entry so that its translation and clip do not carry over
        // to the views drawn next.
        canvas.save();
        canvas.translate(frame.minX(), frame.minY());
        // In the entry's own coordinates after the translation: an entry 335 wide shows text from
        // 8 to 327, and longer text is cut off there.
        canvas.clip({{8, 0}, {frame.size.width - 16, frame.size.height}});
        double textTop = frame.size.height / 2 - canvas.metrics().lineHeight(body) / 2;
        bool empty = view.text_.empty();
        canvas.drawText(empty ? view.placeholder_ : view.text_, {8, textTop}, body, empty ? grey : black);
        canvas.restore();
        break;
    }
    case ViewKind::Slider: {
        // The same mapping that touches are read with, so a touch at the drawn thumb's centre
        // gives back the value.
        Point thumb = view.pointForValue(view.value_);
        double radius = TestView::thumbRadius;
        canvas.fillRect({{frame.minX(), frame.center().y - 1}, {frame.size.width, 2}}, grey);
        canvas.fillRect({{frame.minX(), frame.center().y - 1}, {thumb.x - frame.minX(), 2}}, tint);
        canvas.fillRoundedRect({{thumb.x - radius, thumb.y - radius}, {2 * radius, 2 * radius}}, radius,
                               tint);
        break;
    }
    case ViewKind::Button:
        drawCentred(canvas, view.text_, frame, body, tint);
        break;
    case ViewKind::Other:
        break;
    }
}

} // namespace

// The root is of a kind that draws nothing but covers the screen, so a touch that misses the
// page's views finds the root.
RecordingScene::RecordingScene() : root_(view(ViewKind::Other, screen)) {}

RecordingScene::~RecordingScene() = default;

void RecordingScene::draw(Canvas& canvas) const
{
    // Counted before the test's own drawing can take over, so draws() includes those calls as
    // well.
    ++draws_;
    if (drawing) {
        drawing(canvas);
        return;
    }
    canvas.fillRect(screen, white);
    drawViews(canvas);
    if (!alerts_.empty()) {
        const ExposedAlert& alert = alerts_.front();
        canvas.fillRect(screen, {0, 0, 0, 100});
        canvas.fillRoundedRect(alertBox, 12, white);
        canvas.strokeRoundedRect(alertBox, 12, 1, grey);
        // The box runs from y 240 to 440: title in 240 to 300, message in 300 to 360, cancel
        // button from 380 to 424.
        drawCentred(canvas, alert.title, {alertBox.origin, {alertBox.size.width, 60}}, {17, FontWeight::Bold},
                    black);
        drawCentred(canvas, alert.message,
                    {{alertBox.minX(), alertBox.minY() + 60}, {alertBox.size.width, 60}}, {}, black);
        drawCentred(canvas, alert.cancel, alert.cancelFrame, {17, FontWeight::Bold}, tint);
    }
}

void RecordingScene::drawViews(Canvas& canvas) const
{
    // A stack in place of recursion: a parent is drawn before its children, and these are pushed
    // in reverse so that the first is popped first and later siblings land on top.
    std::vector<const TestView*> pending;
    if (root_) {
        pending.push_back(root_.get());
    }
    while (!pending.empty()) {
        const TestView* next = pending.back();
        pending.pop_back();
        drawView(canvas, *next);
        if (next->focused_) {
            canvas.drawFocusRing(next->frameOnScreen(), 5, tint);
        }
        for (auto child = next->children().rbegin(); child != next->children().rend(); ++child) {
            pending.push_back(child->get());
        }
    }
}

void RecordingScene::record(std::string event)
{
    // Stored before the observer runs, which therefore finds it in events(). The observer gets the
    // local copy, so it may even clear the list.
    events_.push_back(event);
    if (observer_) {
        observer_(event);
    }
}

void RecordingScene::record(const char* touch, Point point)
{
    record(std::string(touch) + " " + ScriptFormat::number(point.x) + "," + ScriptFormat::number(point.y));
}

TestView* RecordingScene::viewAt(Point point) const
{
    // The deepest view containing the point, the last drawn first; as hit-testing does.
    TestView* found = nullptr;
    // Children are popped last first, so the topmost sibling wins. Once a view contains the point,
    // its remaining siblings are dropped and the search goes on among its children alone. A point
    // outside the root, or a scene without one, gives null.
    std::vector<TestView*> pending;
    if (root_) {
        pending.push_back(root_.get());
    }
    while (!pending.empty()) {
        TestView* candidate = pending.back();
        pending.pop_back();
        if (candidate->frameOnScreen().contains(point)) {
            found = candidate;
            pending.clear();
            for (const auto& child : candidate->children()) {
                pending.push_back(child.get());
            }
        }
    }
    return found;
}

void RecordingScene::focus(TestView* view)
{
    // At most one view has the focus, so the old one loses its flag first; focusing the same view
    // again leaves it focused. The new view must not be null.
    if (focused_ != nullptr) {
        focused_->focused_ = false;
    }
    focused_ = view;
    focused_->focused_ = true;
}

void RecordingScene::touchBegan(Point point, Modifiers)
{
    record("began", point);
    // Under an alert nothing is pressed, so later moves of this touch cannot drag a slider behind
    // it.
    pressed_ = alerts_.empty() ? viewAt(point) : nullptr;
}

void RecordingScene::touchMoved(Point point)
{
    record("moved", point);
    if (pressed_ != nullptr && pressed_->kind() == ViewKind::Slider) {
        // The drag continues outside the slider's frame, since valueAt clamps. No slider event is
        // recorded until the touch ends.
        pressed_->value_ = pressed_->valueAt(point);
        if (pressed_->onValueChanged) {
            pressed_->onValueChanged();
        }
    }
}

void RecordingScene::touchEnded(Point point)
{
    record("ended", point);
    // Cleared before any callback runs, so an action never finds a press left over.
    TestView* pressed = std::exchange(pressed_, nullptr);
    // Decided by the alerts present now, so a touch that began on a view before an alert came up
    // does not act on that view.
    if (!alerts_.empty()) {
        if (alerts_.front().cancelFrame.contains(point)) {
            dismissAlert();
        }
        return;
    }
    if (pressed == nullptr) {
        return;
    }
    // A slider accepts an end point anywhere, while an entry or a button needs the touch to end
    // inside its own frame.
    if (pressed->kind() == ViewKind::Slider) {
        pressed->value_ = pressed->valueAt(point);
        record("slider " + decimals(pressed->value_));
        if (pressed->onValueChanged) {
            pressed->onValueChanged();
        }
    } else if (!pressed->frameOnScreen().contains(point)) {
        return;
    } else if (pressed->kind() == ViewKind::Entry) {
        focus(pressed);
        record("entry focused");
    } else if (pressed->kind() == ViewKind::Button) {
        record("button tapped");
        if (pressed->onTap) {
            pressed->onTap();
        }
    }
}

void RecordingScene::touchCancelled()
{
    record("cancelled");
    pressed_ = nullptr;
}

void RecordingScene::textInput(std::string_view utf8)
{
    record("text " + std::string(utf8));
    // The event is already recorded when this throws, but the focused entry's text is left
    // unchanged.
    if (!failingText_.empty() && utf8 == failingText_) {
        throw Platform::InvalidOperationError("RecordingScene: typing \"" + failingText_ +
                                              "\" fails on purpose");
    }
    if (focused_ != nullptr) {
        focused_->text_ += utf8;
    }
}

void RecordingScene::keyPressed(KeyPress press)
{
    record("key " + press.name());
    // The alert takes the key, so a focused entry keeps its focus until a further Return.
    if ((press == Key::Escape || press == Key::Return) && !alerts_.empty()) {
        dismissAlert();
        return;
    }
    if (press == KeyPress{Key::Return} && focused_ != nullptr) {
        // Return ends editing, as in UIKit.
        focused_->focused_ = false;
        focused_ = nullptr;
    }
    if (press == KeyPress{Key::BackSpace} && focused_ != nullptr) {
        // A whole character, as a reader sees it.
        std::string& text = focused_->text_;
        // The boundaries include both ends of the text. For "ab" they are 0, 1, 2, and erasing
        // from the last but one, 1, leaves "a"; empty text has no such pair and stays as it is.
        const auto boundaries = Platform::TextBoundaries::of(Platform::TextBoundaries::Unit::Character, text);
        if (boundaries.size() > 1) {
            text.erase(boundaries[boundaries.size() - 2]);
        }
    }
}

void RecordingScene::lifecycle(LifecycleRequest request)
{
    record(std::string("lifecycle ") + lifecycleName(request));
    if (request == LifecycleRequest::ResignActive || request == LifecycleRequest::EnterBackground) {
        active_ = false;
    } else if (request == LifecycleRequest::BecomeActive || request == LifecycleRequest::EnterForeground) {
        active_ = true;
    }
    // Terminate leaves active_ alone; the event is recorded before the loop is told to stop.
    if (request == LifecycleRequest::Terminate) {
        Platform::RunLoop::main().stop();
    }
}

void RecordingScene::dismissAlert()
{
    // Callers check that there is an alert. With two queued, the second becomes the front one here
    // and is marked shown before the event reaches the observer.
    alerts_.erase(alerts_.begin());
    if (!alerts_.empty()) {
        alerts_.front().shown = true;
    }
    record("alert dismissed");
}

Device::Size RecordingScene::screenSize() const
{
    return turned_ ? Device::Size{screen.size.height, screen.size.width} : screen.size;
}

void RecordingScene::rotate(Device::Rotation rotation)
{
    // Either direction flips the flag, so a left turn followed by another left reports the upright
    // size again.
    turned_ = !turned_;
    record(rotation == Device::Rotation::Left ? "rotate left" : "rotate right");
}

void RecordingScene::addAlert(std::string title, std::string message, std::string cancel)
{
    // The emptiness test is evaluated before the insertion, so the first alert is marked shown and
    // those queued behind it are not.
    alerts_.push_back(
        {std::move(title), std::move(message), std::move(cancel), cancelFrame, alerts_.empty()});
}

} // namespace TestSupport
