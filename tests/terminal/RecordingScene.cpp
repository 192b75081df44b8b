/*
 * Simulates a small application on a fixed 375 by 667 screen, reacting to input just enough for
 * tests to observe. A touch picks its view when it begins, may drag the slider while it moves, and
 * takes effect when it ends. Raw input is recorded before it is acted on, and an outcome such as a
 * dismissed alert follows as a further event. Text and Backspace change the entry only once a
 * touch has focused it. Drawing and the exposed view tree read the same views, so what is painted
 * and what is reported agree.
 */
#include "RecordingScene.h"

#include "core/InvalidOperationError.h"

#include <algorithm>
#include <cstdio>

using namespace Device;

namespace {

constexpr Color white{255, 255, 255, 255};
constexpr Color black{0, 0, 0, 255};
constexpr Color grey{142, 142, 147, 255};
constexpr Rect screen{{0, 0}, {375, 667}};
constexpr Rect alertBox{{37, 240}, {300, 200}};
constexpr Rect cancelFrame{{87, 380}, {200, 44}};
constexpr double thumbRadius = 14;

// Up to six significant digits without trailing zeros: 100 gives "100" and 187.5 gives "187.5".
// Expected events must be spelled the same way.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string decimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

const char* keyName(Key key)
{
    // Indexed by the enumerator's integer value, so the order here must follow the declaration of
    // Key.
    static const char* names[] = {"Backspace", "Delete", "Left",  "Right", "Home", "End",  "Tab", "BackTab",
                                  "Enter",     "Escape", "Space", "Up",    "Down", "Copy", "Cut", "Paste"};
    return names[static_cast<int>(key)];
}

const char* lifecycleName(LifecycleRequest request)
{
    static const char* names[] = {"ResignActive", "EnterBackground", "EnterForeground", "BecomeActive",
                                  "Terminate"};
    return names[static_cast<int>(request)];
}

void drawCentred(Canvas& canvas, const std::string& text, Rect frame, Font font, Color color)
{
    Size size = canvas.metrics().measure(text, font);
    canvas.drawText(text, {frame.center().x - size.width / 2, frame.center().y - size.height / 2}, font,
                    color);
}

} // namespace

// One node of the exposed tree. The scene writes its fields directly, and frames are in screen
// coordinates, not relative to the parent.
class RecordingScene::View : public ExposedView
{
public:
    View(ViewKind kind, Rect frame, std::string text) : kind_(kind), frame_(frame), text_(std::move(text)) {}

    ViewKind kind() const override { return kind_; }
    std::string text() const override { return text_; }
    std::string placeholder() const override { return kind_ == ViewKind::Entry ? "First" : ""; }
    double value() const override { return value_; }
    double minimumValue() const override { return minimum_; }
    double maximumValue() const override { return maximum_; }
    Point pointForValue(double value) const override
    {
        // The thumb's centre stays its radius inside both ends. For a frame from x 20, 335 wide,
        // value 0.5 of 0 to 1 lies at 20 + 14 + 0.5 * 307 = 187.5. An empty range puts it at the
        // left end instead of dividing by zero.
        double fraction = maximum_ > minimum_ ? (value - minimum_) / (maximum_ - minimum_) : 0;
        return {frame_.minX() + thumbRadius + fraction * (frame_.size.width - 2 * thumbRadius),
                frame_.center().y};
    }
    double valueForPoint(Point point) const
    {
        // The inverse of pointForValue. A point past either end is clamped: x 400 gives 366 / 307,
        // which counts as 1.
        double fraction = (point.x - frame_.minX() - thumbRadius) / (frame_.size.width - 2 * thumbRadius);
        return minimum_ + std::clamp(fraction, 0.0, 1.0) * (maximum_ - minimum_);
    }
    bool isFocused() const override { return focused_; }
    Rect frameOnScreen() const override { return frame_; }
    bool isHittable() const override { return true; }
    std::size_t subviewCount() const override { return subviews_.size(); }
    const ExposedView& subview(std::size_t index) const override { return *subviews_.at(index); }

    View* add(std::unique_ptr<View> view)
    {
        // Each view is held by its own unique_ptr, so the returned pointer stays valid when the
        // vector grows.
        subviews_.push_back(std::move(view));
        return subviews_.back().get();
    }

    ViewKind kind_;
    Rect frame_;
    std::string text_;
    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    bool focused_ = false;
    std::vector<std::unique_ptr<View>> subviews_;
};

RecordingScene::RecordingScene() : root_(std::make_unique<View>(ViewKind::Other, screen, ""))
{
    // The root owns these views; the members are plain pointers into its tree.
    label_ = root_->add(std::make_unique<View>(ViewKind::Label, Rect{{20, 80}, {335, 30}}, "Value 0.00"));
    entry_ = root_->add(std::make_unique<View>(ViewKind::Entry, Rect{{20, 140}, {335, 40}}, ""));
    slider_ = root_->add(std::make_unique<View>(ViewKind::Slider, Rect{{20, 220}, {335, 30}}, ""));
    button_ = root_->add(std::make_unique<View>(ViewKind::Button, Rect{{20, 290}, {335, 44}}, "Show alert"));
}

// Defined here because destroying root_ needs the complete View, which the header only declares.
RecordingScene::~RecordingScene() = default;

const ExposedView* RecordingScene::rootView() const
{
    return root_.get();
}

std::vector<ExposedAlert> RecordingScene::alerts() const
{
    if (!alertShown_) {
        return {};
    }
    // The same frame is painted by draw and tested by touchEnded, so a click on the reported
    // button dismisses the alert.
    return {ExposedAlert{"Alert", "You tapped Show alert.", "OK", cancelFrame, true}};
}

void RecordingScene::draw(Canvas& canvas) const
{
    Font body;
    canvas.fillRect(screen, white);
    canvas.drawText(label_->text_, {label_->frame_.minX(), label_->frame_.minY()}, body, black);

    Rect field = entry_->frame_;
    canvas.strokeRoundedRect(field, 5, 1, grey);
    // Inside this save the origin is the field's corner, and the clip keeps text 8 points off each
    // side. Without the restore the slider and button would be shifted and clipped too.
    canvas.save();
    canvas.translate(field.minX(), field.minY());
    canvas.clip({{8, 0}, {field.size.width - 16, field.size.height}});
    double textTop = field.size.height / 2 - canvas.metrics().lineHeight(body) / 2;
    bool empty = entry_->text_.empty();
    canvas.drawText(empty ? entry_->placeholder() : entry_->text_, {8, textTop}, body, empty ? grey : black);
    canvas.restore();

    Rect track = slider_->frame_;
    Point thumb = slider_->pointForValue(slider_->value_);
    canvas.fillRect({{track.minX(), track.center().y - 1}, {track.size.width, 2}}, grey);
    // Painted over the grey track, from its left end to the thumb's centre.
    canvas.fillRect({{track.minX(), track.center().y - 1}, {thumb.x - track.minX(), 2}}, tint);
    // The 28 is twice thumbRadius and must change with it.
    canvas.fillRoundedRect({{thumb.x - thumbRadius, thumb.y - thumbRadius}, {28, 28}}, thumbRadius, tint);

    drawCentred(canvas, button_->text_, button_->frame_, body, tint);

    // Comes last so that the dimming and the box cover the views.
    if (alertShown_) {
        canvas.fillRect(screen, {0, 0, 0, 100});
        canvas.fillRoundedRect(alertBox, 12, white);
        canvas.strokeRoundedRect(alertBox, 12, 1, grey);
        Rect titleLine{alertBox.origin, {alertBox.size.width, 60}};
        drawCentred(canvas, "Alert", titleLine, {17, FontWeight::Bold}, black);
        drawCentred(canvas, "You tapped Show alert.", {{alertBox.minX(), alertBox.minY() + 60}, {300, 60}},
                    body, black);
        drawCentred(canvas, "OK", cancelFrame, {17, FontWeight::Bold}, tint);
    }
}

RecordingScene::View* RecordingScene::hit(Point point) const
{
    // The label is left out, so a touch on it presses nothing.
    for (View* view : {entry_, slider_, button_}) {
        if (view->frame_.contains(point)) {
            return view;
        }
    }
    return nullptr;
}

void RecordingScene::record(std::string event)
{
    // Logged before the observer runs, so it already finds the event in events(). It is handed a
    // separate string, which stays valid even if it clears the log.
    events_.push_back(event);
    if (observer_) {
        observer_(event);
    }
}

void RecordingScene::touchBegan(Point point)
{
    record("touchBegan " + number(point.x) + " " + number(point.y));
    // While the alert shows, the views beneath it cannot be pressed.
    pressed_ = alertShown_ ? nullptr : hit(point);
}

void RecordingScene::touchMoved(Point point)
{
    record("touchMoved " + number(point.x) + " " + number(point.y));
    // Follows the pressed view, not the position, so a drag goes on after leaving the slider's
    // frame.
    if (pressed_ == slider_) {
        slider_->value_ = slider_->valueForPoint(point);
        label_->text_ = "Value " + decimals(slider_->value_);
    }
}

void RecordingScene::touchEnded(Point point)
{
    record("touchEnded " + number(point.x) + " " + number(point.y));
    // Only the release point counts here: a touch that began elsewhere still dismisses the alert
    // if it ends on the button.
    if (alertShown_) {
        if (cancelFrame.contains(point)) {
            alertShown_ = false;
            record("alert dismissed");
        }
        return;
    }
    if (pressed_ == entry_) {
        entry_->focused_ = true;
        // The button alone needs the release inside its frame; the entry and slider act wherever
        // the touch ends.
        record("entry focused");
    } else if (pressed_ == button_ && button_->frame_.contains(point)) {
        alertShown_ = true;
        record("button tapped");
    } else if (pressed_ == slider_) {
        // Set again here so that a tap without any move also changes the value.
        slider_->value_ = slider_->valueForPoint(point);
        label_->text_ = "Value " + decimals(slider_->value_);
        record("slider " + decimals(slider_->value_));
    }
    pressed_ = nullptr;
}

void RecordingScene::touchCancelled()
{
    record("touchCancelled");
    // Nothing is activated, but a value already dragged to stays.
    pressed_ = nullptr;
}

void RecordingScene::textInput(std::string_view utf8)
{
    record("text " + std::string(utf8));
    // The event is already recorded when this throws, and the entry is unchanged. An empty failing
    // text turns the check off.
    if (!failingText_.empty() && utf8 == failingText_) {
        throw Platform::InvalidOperationError("RecordingScene: typing \"" + failingText_ +
                                              "\" fails on purpose");
    }
    if (entry_->focused_) {
        entry_->text_ += utf8;
    }
}

void RecordingScene::keyPressed(Key key)
{
    record(std::string("key ") + keyName(key));
    if (key == Key::Backspace && entry_->focused_ && !entry_->text_.empty()) {
        // Whole UTF-8 characters: drop continuation bytes with their lead byte.
        std::string& text = entry_->text_;
        // For "日", bytes E6 97 A5, this drops A5 and 97, and the pop below takes E6.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
            text.pop_back();
        }
        // Text made only of continuation bytes is empty by now, and pop_back on an empty string is
        // undefined.
        if (!text.empty()) {
            text.pop_back();
        }
    }
}

void RecordingScene::lifecycle(LifecycleRequest request)
{
    record(std::string("lifecycle ") + lifecycleName(request));
}

std::string RecordingScene::entryText() const
{
    return entry_->text_;
}

bool RecordingScene::entryFocused() const
{
    return entry_->focused_;
}

double RecordingScene::sliderValue() const
{
    return slider_->value_;
}

void RecordingScene::setSliderRange(double minimum, double maximum, double value)
{
    // Neither records an event nor rewrites the label. The value is not clamped, so callers keep
    // it within the range.
    slider_->minimum_ = minimum;
    slider_->maximum_ = maximum;
    slider_->value_ = value;
}
