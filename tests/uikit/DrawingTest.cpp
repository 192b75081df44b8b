/*
 * Draws the window scene into a recording canvas and checks the recorded calls: where they were
 * made, in what colour, under what clip and in what order. The tests put views on the page, change
 * their state directly or through touches, keys and text sent to the scene, and compare the
 * drawing with the state. Expected positions are in screen points, and the page starts 20 points
 * down, below the status bar. A canvas holds one drawing, so a test must draw again after a change
 * to see its effect.
 */
#include "RecordingCanvas.h"
#include "SceneFixture.h"

#include "uikit/Palette.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UISlider.h"
#include "uikit/UITextField.h"

using RecordedCall = RecordingCanvas::Call;
using UIKit::Palette;

namespace {

// Argument-dependent lookup from gtest's templates does not reach this operator, so the tests
// compare colours with EXPECT_TRUE(a == b) instead of EXPECT_EQ.
bool operator==(Device::Color a, Device::Color b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Shared edges count as inside, so a rectangle is inside itself. The checks on the thumb's border
// and the alert's full-width separator can therefore search within the shape's own rectangle.
bool inside(Device::Rect inner, Device::Rect outer)
{
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

class DrawingTest : public SceneFixture
{
protected:
    RecordingCanvas drawn()
    {
        RecordingCanvas canvas;
        scene.draw(canvas);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns the canvas.
        EXPECT_EQ(canvas.depth(), 0u) << "save and restore unbalanced";
        return canvas;
    }
    // Keeps the calls in drawing order, so an index into the result tells what was painted first.
    // The test is on the call's own rectangle, not its clip: a shape that reaches beyond the given
    // area is left out, as a page-wide fill is when searching inside a field.
    static std::vector<RecordedCall> calls(const RecordingCanvas& canvas, const std::string& operation,
                                           Device::Rect within)
    {
        std::vector<RecordedCall> found;
        for (const auto& call : canvas.calls) {
            if (call.operation == operation && inside(call.rect, within)) {
                found.push_back(call);
            }
        }
        return found;
    }
};

TEST_F(DrawingTest, ViewsDrawAtTheirScreenPlaceClippedToTheirFrames)
{
    auto& box = add<UIKit::UIView>({{10, 30}, {200, 100}});
    box.setBackgroundColor({0x12, 0x34, 0x56});
    auto& label = box.addSubview(std::make_unique<UIKit::UILabel>(Device::Rect{{150, 10}, {100, 24}}));
    label.setText("Hello");
    auto& hidden = add<UIKit::UILabel>({{0, 300}, {100, 24}});
    hidden.setText("Hidden");
    hidden.setHidden(true);

    RecordingCanvas canvas = drawn();
    // The box's frame starts at y 30 on the page, which is 20 + 30 = 50 on the screen.
    auto fills = calls(canvas, "fillRect", {{10, 50}, {200, 100}});
    ASSERT_FALSE(fills.empty());
    EXPECT_TRUE(fills.front().color == (Device::Color{0x12, 0x34, 0x56}));

    auto texts = canvas.texts("Hello");
    ASSERT_EQ(texts.size(), 1u);
    double lineHeight = canvas.metrics().lineHeight({17});
    // The label's x is relative to the box: 10 + 150 = 160. Vertically the line of text is centred
    // in the label's 24 points.
    EXPECT_DOUBLE_EQ(texts[0].rect.origin.x, 160);
    EXPECT_DOUBLE_EQ(texts[0].rect.origin.y, 20 + 30 + 10 + (24 - lineHeight) / 2);
    EXPECT_TRUE(texts[0].color == Palette::text);
    // The label sticks out of the box: only the part inside the box shows.
    EXPECT_DOUBLE_EQ(texts[0].clip.minX(), 160);
    // Unclipped, the label would reach 160 + 100 = 260, but the box ends at 10 + 200 = 210.
    EXPECT_DOUBLE_EQ(texts[0].clip.maxX(), 210);
    EXPECT_DOUBLE_EQ(texts[0].clip.minY(), 60);
    EXPECT_DOUBLE_EQ(texts[0].clip.maxY(), 84);
    EXPECT_TRUE(canvas.texts("Hidden").empty());

    // The status bar shows a clock in its 20 points.
    bool clock = std::any_of(canvas.calls.begin(), canvas.calls.end(), [](const RecordedCall& call) {
        // The colon tells the clock from other text that might be drawn in the bar.
        return call.operation == "drawText" && call.rect.maxY() <= 20 &&
               call.text.find(':') != std::string::npos;
    });
    EXPECT_TRUE(clock);
}

TEST_F(DrawingTest, AButtonTitleIsTintedAndDarkerWhileHighlighted)
{
    auto& button = add<UIKit::UIButton>({{100, 100}, {120, 44}});
    button.setText("Show alert");
    auto texts = drawn().texts("Show alert");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].color == Palette::tint);
    EXPECT_TRUE(inside(texts[0].rect, button.frameOnScreen()));
    EXPECT_DOUBLE_EQ(texts[0].rect.center().x, button.frameOnScreen().center().x);

    // The touch is not ended, so the button is still highlighted when the scene is drawn again.
    scene.touchBegan(button.frameOnScreen().center());
    texts = drawn().texts("Show alert");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].color == Palette::darker(Palette::tint));
    // Guards the check above, which would also pass if darker() gave back the tint unchanged.
    EXPECT_LT(texts[0].color.blue, Palette::tint.blue);
}

TEST_F(DrawingTest, ATextFieldShowsItsPlaceholderGreyAndACaretWhenFocused)
{
    auto& field = add<UIKit::UITextField>({{16, 40}, {343, 34}});
    field.setPlaceholder("First");
    RecordingCanvas canvas = drawn();
    auto placeholder = canvas.texts("First");
    ASSERT_EQ(placeholder.size(), 1u);
    EXPECT_TRUE(placeholder[0].color == Palette::placeholder);
    auto borders = calls(canvas, "strokeRoundedRect", field.frameOnScreen());
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_TRUE(borders[0].color == Palette::fieldBorder);
    // The caret is recorded as a fillRect within the field's frame, so finding none there means
    // that no caret was drawn.
    EXPECT_TRUE(calls(canvas, "fillRect", field.frameOnScreen()).empty()); // no caret

    person.tap(field.frameOnScreen().center());
    scene.textInput("Abc");
    // Moves the caret from the end to between "b" and "c", so its expected offset below is the
    // width of "Ab" and not that of the whole text.
    scene.keyPressed(Device::Key::Left);
    canvas = drawn();
    EXPECT_TRUE(canvas.texts("First").empty());
    auto text = canvas.texts("Abc");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_TRUE(text[0].color == Palette::text);
    auto carets = calls(canvas, "fillRect", field.frameOnScreen());
    ASSERT_EQ(carets.size(), 1u);
    EXPECT_DOUBLE_EQ(carets[0].rect.minX(), text[0].rect.minX() + canvas.metrics().measure("Ab", {17}).width);
    EXPECT_TRUE(carets[0].color == Palette::tint);
}

TEST_F(DrawingTest, TextWiderThanTheFieldScrollsToKeepTheCaretInSight)
{
    auto& field = add<UIKit::UITextField>({{16, 40}, {100, 34}});
    const std::string text = "a text far wider than the field that holds it";
    field.setText(text);
    auto unfocused = drawn().texts(text);
    ASSERT_EQ(unfocused.size(), 1u);
    EXPECT_DOUBLE_EQ(unfocused[0].rect.minX(), 16 + 8); // the start shows while not editing

    person.tap(field.frameOnScreen().center());
    scene.keyPressed(Device::Key::End);
    RecordingCanvas canvas = drawn();
    auto carets = calls(canvas, "fillRect", field.frameOnScreen());
    ASSERT_EQ(carets.size(), 1u);
    // The caret must lie wholly within its clip; being drawn is not enough, since a clipped caret
    // would be recorded too.
    EXPECT_TRUE(inside(carets[0].rect, carets[0].clip));
    auto shown = canvas.texts(text);
    ASSERT_EQ(shown.size(), 1u);
    // With the caret after the last character, the text's right end meets the caret's left edge.
    // Its start must then lie left of the field's own edge at 16, which shows that the text has
    // scrolled.
    EXPECT_DOUBLE_EQ(shown[0].rect.maxX(), carets[0].rect.minX());
    EXPECT_LT(shown[0].rect.minX(), 16);
}

TEST_F(DrawingTest, TheSliderTintsTheTrackUpToTheThumb)
{
    auto& slider = add<UIKit::UISlider>({{20, 100}, {335, 34}});
    slider.setValue(0.25);
    RecordingCanvas canvas = drawn();
    auto shapes = calls(canvas, "fillRoundedRect", slider.frameOnScreen());
    ASSERT_EQ(shapes.size(), 3u); // track, tinted part, thumb
    // The track spans the frame; the thumb's centre moves a radius inside it.
    double trackStart = slider.frameOnScreen().minX();
    // For a thumb of diameter d the centre is at 20 + d/2 + 0.25 * (335 - d), that is 103.75 +
    // d/4. At the ends of the range it stays d/2 away from the frame's edges, so the thumb does
    // not stick out.
    double thumbX =
        trackStart + UIKit::UISlider::thumbDiameter / 2 + 0.25 * (335 - UIKit::UISlider::thumbDiameter);
    EXPECT_TRUE(shapes[0].color == Palette::track);
    EXPECT_DOUBLE_EQ(shapes[0].rect.minX(), trackStart);
    EXPECT_DOUBLE_EQ(shapes[0].rect.maxX(), slider.frameOnScreen().maxX());
    EXPECT_TRUE(shapes[1].color == Palette::tint);
    EXPECT_DOUBLE_EQ(shapes[1].rect.minX(), trackStart);
    EXPECT_DOUBLE_EQ(shapes[1].rect.maxX(), thumbX);
    EXPECT_TRUE(shapes[2].color == Palette::white);
    EXPECT_DOUBLE_EQ(shapes[2].rect.center().x, thumbX);
    EXPECT_DOUBLE_EQ(shapes[2].rect.center().y, slider.frameOnScreen().center().y);
    EXPECT_EQ(calls(canvas, "strokeRoundedRect", shapes[2].rect).size(), 1u); // the thumb's border
}

TEST_F(DrawingTest, AnAlertIsDrawnCentredOverTheDimmedPage)
{
    add<UIKit::UILabel>({{0, 0}, {100, 20}}).setText("Page");
    auto alert = std::make_unique<UIKit::UIAlertController>("Alert", "You tapped Show alert.");
    alert->setCancelAction("OK", nullptr);
    window.presentAlert(std::move(alert));
    RecordingCanvas canvas = drawn();

    // Finds the first call with the wanted operation and text; the other fields of the wanted call
    // are ignored, which is why they can be left empty.
    auto at = [&](const RecordedCall& wanted) {
        return std::find_if(canvas.calls.begin(), canvas.calls.end(), [&](const RecordedCall& call) {
            return call.operation == wanted.operation && call.text == wanted.text;
        });
    };
    auto page = at({"drawText", {}, {}, "Page", {}, {}});
    auto dimming = std::find_if(canvas.calls.begin(), canvas.calls.end(), [](const RecordedCall& call) {
        return call.operation == "fillRect" && call.color == Palette::dimming;
    });
    ASSERT_NE(page, canvas.calls.end());
    ASSERT_NE(dimming, canvas.calls.end());
    // Both are iterators into the same vector of calls, so the smaller one was drawn earlier: the
    // page lies under the dimming.
    EXPECT_LT(page, dimming);
    EXPECT_TRUE(dimming->rect.size.width == 375 && dimming->rect.size.height == 667);
    // Strictly between clear and opaque, so that the page is darkened but still shows through.
    EXPECT_GT(dimming->color.alpha, 0);
    EXPECT_LT(dimming->color.alpha, 255);

    // The box is taken to be the very next call after the dimming, so anything drawn between the
    // two would fail the check below.
    auto box = std::next(dimming);
    ASSERT_EQ(box->operation, "fillRoundedRect");
    EXPECT_EQ(box->rect.size.width, 270);
    EXPECT_DOUBLE_EQ(box->rect.center().x, 187.5);

    auto title = canvas.texts("Alert");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].font.weight, Device::FontWeight::Bold);
    EXPECT_TRUE(inside(title[0].rect, box->rect));
    auto message = canvas.texts("You tapped Show alert.");
    ASSERT_EQ(message.size(), 1u);
    // The message goes below the title, with an overlap of less than one point allowed.
    EXPECT_GT(message[0].rect.minY(), title[0].rect.maxY() - 1);
    auto cancel = canvas.texts("OK");
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_TRUE(cancel[0].color == Palette::tint);
    // Ties the drawing to the frame that the scene reports for the cancel button, so the two
    // cannot drift apart.
    EXPECT_TRUE(inside(cancel[0].rect, scene.alerts().front().cancelFrame));
    // The dimming is also a fillRect, but at 375 points it is wider than the box and drops out,
    // leaving the line between message and button.
    auto separators = calls(canvas, "fillRect", box->rect);
    ASSERT_EQ(separators.size(), 1u);
    EXPECT_LE(separators[0].rect.size.height, 1);
    EXPECT_EQ(separators[0].rect.size.width, 270);
}

} // namespace

TEST_F(DrawingTest, AnInputMethodsCompositionShowsAtTheCaretUntilItIsCommitted)
{
    auto& field = add<UIKit::UITextField>({{16, 40}, {200, 34}});
    field.setText("ab");
    person.tap(field.frameOnScreen().center());
    // Copied before the composition begins, because the caret is asked for again afterwards and
    // the two places are compared. Reading it relies on the tap having focused the field, as
    // without focus there may be no caret.
    const Device::Rect before = *scene.caretRect();
    scene.markedText("\u304B\u306A");
    EXPECT_EQ(field.text(), "ab") << "a composition is not text yet";
    RecordingCanvas canvas = drawn();
    // Text and composition are drawn as one string, so "ab" must not appear as a separate call.
    EXPECT_EQ(canvas.texts("ab\u304B\u306A").size(), 1u);
    EXPECT_TRUE(canvas.texts("ab").empty());
    const Device::Rect during = *scene.caretRect();
    EXPECT_GT(during.minX(), before.minX()) << "the caret, and the candidate window, after the composition";

    // The committed text takes the place of the composition instead of following it, and the
    // marked text ends up empty.
    scene.textInput("\u4EEE\u540D");
    EXPECT_EQ(field.text(), "ab\u4EEE\u540D");
    EXPECT_TRUE(field.markedText().empty());
    EXPECT_EQ(drawn().texts("ab\u4EEE\u540D").size(), 1u);
    // Return ends the editing here, and the scene then reports no caret.
    scene.keyPressed(Device::Key::Return);
    EXPECT_FALSE(scene.caretRect().has_value());
}
