/*
 * Plays the part of an app's screen: touches, keys, text and lifecycle requests are logged as
 * lines in events, and most then act on a small tree of views. A touch that begins on a slider
 * drags it until the touch ends. Other touches act when they end, on the front alert if there is
 * one and otherwise on the deepest view under the point. An entry touched this way takes the
 * focus, and later text is appended to it. The dragged and focused pointers lead into the tree
 * that root_ owns and do not keep its views alive.
 */
#include "FakeScene.h"

#include "core/RunLoop.h"
#include "device/ScriptFormat.h"

namespace DeviceTest {

using namespace Device;

FakeView::FakeView(ViewKind kind, Rect frame, std::string text)
    : text_(std::move(text)), kind_(kind), frame_(frame)
{
}

// Takes ownership and returns the child for further setup. The reference outlasts later calls,
// since a growing vector moves the pointers and not the views.
FakeView& FakeView::add(std::unique_ptr<FakeView> child)
{
    children_.push_back(std::move(child));
    return *children_.back();
}

Point FakeView::pointForValue(double value) const
{
    // A range without extent puts the thumb at the left end instead of dividing by zero. For a
    // frame from x 0 with width 220 and a range of 0 to 1, the value 0.25 gives 10 + 0.25 * 200 =
    // 60.
    double fraction = maximum_ > minimum_ ? (value - minimum_) / (maximum_ - minimum_) : 0;
    return {frame_.minX() + thumbRadius + fraction * (frame_.size.width - 2 * thumbRadius),
            frame_.center().y};
}

double FakeView::valueAt(Point point) const
{
    // The inverse of pointForValue(): in the same frame x 60 gives (60 - 0 - 10) / 200 = 0.25.
    double fraction = (point.x - frame_.minX() - thumbRadius) / (frame_.size.width - 2 * thumbRadius);
    return minimum_ + fraction * (maximum_ - minimum_);
}

std::unique_ptr<FakeView> view(ViewKind kind, Rect frame, std::string text)
{
    return std::make_unique<FakeView>(kind, frame, std::move(text));
}

FakeScene::FakeScene() : root_(view(ViewKind::Other, {{0, 0}, {375, 667}})) {}

void FakeScene::record(const char* what, Point point)
{
    events.push_back(std::string(what) + " " + ScriptFormat::number(point.x) + "," +
                     ScriptFormat::number(point.y));
}

FakeView* FakeScene::viewAt(Point point)
{
    // The deepest view containing the point, the last drawn first; as hit-testing does.
    FakeView* found = nullptr;
    std::vector<FakeView*> pending{root_.get()};
    while (!pending.empty()) {
        FakeView* candidate = pending.back();
        pending.pop_back();
        if (candidate->frame_.contains(point)) {
            found = candidate;
            // Once a view contains the point, its siblings still waiting are dropped and only its
            // children are searched. The last child is on top of the stack, so it is tried first.
            pending.clear();
            for (auto& child : candidate->children_) {
                pending.push_back(child.get());
            }
        }
    }
    return found;
}

void FakeScene::touchBegan(Point point)
{
    record("began", point);
    FakeView* hit = alerts_.empty() ? viewAt(point) : nullptr;
    dragged_ = hit != nullptr && hit->kind() == ViewKind::Slider ? hit : nullptr;
}

void FakeScene::touchMoved(Point point)
{
    record("moved", point);
    if (dragged_ != nullptr) {
        dragged_->value_ = dragged_->valueAt(point);
    }
}

void FakeScene::touchEnded(Point point)
{
    record("ended", point);
    // A drag ends here, before alerts and taps are looked at, so letting go of a slider never
    // presses what lies under the finger.
    if (dragged_ != nullptr) {
        dragged_->value_ = dragged_->valueAt(point);
        dragged_ = nullptr;
        return;
    }
    if (!alerts_.empty()) {
        if (cancelFrame.contains(point)) {
            // Only the front alert can be dismissed; the one behind it moves up and is then marked
            // as shown.
            alerts_.erase(alerts_.begin());
            if (!alerts_.empty()) {
                alerts_.front().shown = true;
            }
        }
        return;
    }
    FakeView* hit = viewAt(point);
    if (hit == nullptr) {
        return;
    }
    if (hit->kind() == ViewKind::Entry) {
        focused_ = hit;
    } else if (hit->kind() == ViewKind::Button && hit->onTap) {
        hit->onTap();
    }
}

void FakeScene::touchCancelled()
{
    events.push_back("cancelled");
}

void FakeScene::textInput(std::string_view utf8)
{
    events.push_back("text " + std::string(utf8));
    if (focused_ != nullptr) {
        focused_->text_ += utf8;
    }
}

void FakeScene::keyPressed(Key)
{
    events.push_back("key");
}

void FakeScene::lifecycle(LifecycleRequest request)
{
    // Indexed by the request's numeric value, so the names must stay in the order of the
    // enumerators.
    const char* names[] = {"ResignActive", "EnterBackground", "EnterForeground", "BecomeActive", "Terminate"};
    events.push_back(std::string("lifecycle ") + names[static_cast<int>(request)]);
    if (request == LifecycleRequest::Terminate) {
        Platform::RunLoop::main().stop();
    }
}

void FakeScene::addAlert(std::string title, std::string message, std::string cancel)
{
    // alerts_.empty() is evaluated before the insertion, so it is true just for an alert added
    // when none is waiting.
    alerts_.push_back(
        {std::move(title), std::move(message), std::move(cancel), cancelFrame, alerts_.empty()});
}

} // namespace DeviceTest
