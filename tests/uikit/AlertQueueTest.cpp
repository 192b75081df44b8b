/*
 * Checks the window's queue of alerts and how an alert lays out its message. Presented alerts line
 * up in order with the front one shown; its cancel button, Return or Escape dismisses it and
 * brings up the next. Dismissing posts the alert's handler to the main run loop, so a test has to
 * run the loop until idle before it reads the handled titles. While an alert is up, touches, text
 * and keys do not reach the page. The wrapping tests build alerts without presenting them and
 * measure their lines with the display's text metrics.
 */
#include "SceneFixture.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "core/RunLoop.h"
#include "uikit/UIButton.h"
#include "uikit/UITextField.h"

using UIKit::UIAlertController;

namespace {

class AlertQueueTest : public SceneFixture
{
protected:
    // Handlers still posted refer to this fixture: they run before it goes.
    ~AlertQueueTest() override { Platform::RunLoop::main().runUntilIdle(); }

    std::unique_ptr<UIAlertController> alert(const std::string& title, const std::string& cancel = "OK")
    {
        auto made = std::make_unique<UIAlertController>(title, "Message of " + title);
        // The title is captured by value because the handler runs from the run loop, after the
        // alert was dismissed. The list is reached through this, which is why the destructor has
        // to drain the loop first.
        made->setCancelAction(cancel, [this, title] { handled.push_back(title); });
        return made;
    }
    // A failed ASSERT returns from this helper alone; the test that called it goes on to its next
    // line.
    void tapCancel() { ASSERT_TRUE(person.tapAlertCancel()) << "no alert shown"; }

    std::vector<std::string> handled;
};

TEST_F(AlertQueueTest, LaterAlertsWaitAndEachHandlerRunsForItsOwnAlertOnTheMainLoop)
{
    window.presentAlert(alert("First", "Fine"));
    window.presentAlert(alert("Second"));
    // The list holds waiting alerts too, in the order presented; the shown flag tells which one is
    // on screen.
    std::vector<Device::ExposedAlert> shown = scene.alerts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "First");
    EXPECT_EQ(shown[0].message, "Message of First");
    EXPECT_EQ(shown[0].cancel, "Fine");
    EXPECT_TRUE(shown[0].shown);
    EXPECT_EQ(shown[1].title, "Second");
    EXPECT_FALSE(shown[1].shown);

    tapCancel();
    EXPECT_TRUE(handled.empty()); // posted, not run inside the touch
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(handled, std::vector<std::string>{"First"});
    // Read anew after the dismissal: "First" is gone and "Second" has come up without another
    // presentAlert.
    shown = scene.alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Second");
    EXPECT_TRUE(shown[0].shown);

    tapCancel();
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(handled, (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(scene.alerts().empty());
}

TEST_F(AlertQueueTest, ThePageGetsNoInputWhileAnAlertIsShown)
{
    auto& button = add<UIKit::UIButton>({{0, 0}, {375, 647}}); // under the whole alert
    auto& field = add<UIKit::UITextField>({{0, 0}, {10, 10}});
    int clicks = 0;
    button.addAction(UIKit::UIControlEvent::TouchUpInside, [&](auto&) { ++clicks; });
    field.setText("kept");
    // Focuses the field before the alert comes. Without the focus, the text and BackSpace below
    // would leave "kept" alone in any case and the check would prove nothing.
    person.tap(field.frameOnScreen().center());
    window.presentAlert(alert("Covering"));

    person.tap(button.frameOnScreen().center());
    // Beside the alert: 270 wide and centred in 375, it begins at x = 52.5.
    person.tap({1, 30});
    scene.textInput("typed");
    scene.keyPressed(Device::Key::BackSpace);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(field.text(), "kept");
    EXPECT_EQ(scene.alerts().size(), 1u);

    // A tap outside the cancel button, or one that began on it and ended elsewhere, dismisses nothing.
    Device::Rect cancel = scene.alerts().front().cancelFrame;
    scene.touchBegan(cancel.center());
    scene.touchEnded({cancel.center().x, cancel.minY() - 30});
    EXPECT_EQ(scene.alerts().size(), 1u);

    tapCancel();
    // The same tap that did nothing before now clicks. The run loop has not run in between, so the
    // page gets its input back with the dismissal itself, not with the posted handler.
    person.tap(button.frameOnScreen().center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(AlertQueueTest, AnAlertCancelsTheTouchGoingOnOnThePage)
{
    auto& button = add<UIKit::UIButton>({{0, 0}, {100, 44}});
    int clicks = 0;
    button.addAction(UIKit::UIControlEvent::TouchUpInside, [&](auto&) { ++clicks; });
    scene.touchBegan(button.frameOnScreen().center());
    // Presenting ends the button's tracking at once. The touch then lifts inside the button, which
    // would be a TouchUpInside had the touch not been cancelled.
    window.presentAlert(alert("Sudden"));
    EXPECT_FALSE(button.isTracking());
    scene.touchEnded(button.frameOnScreen().center());
    EXPECT_EQ(clicks, 0);
}

TEST_F(AlertQueueTest, EnterAndEscapeDismissTheAlertInFront)
{
    window.presentAlert(alert("One"));
    window.presentAlert(alert("Two"));
    window.presentAlert(alert("Three"));
    scene.keyPressed(Device::Key::Tab); // not for the alert
    EXPECT_EQ(scene.alerts().size(), 3u);
    // Both keys come before the run loop runs: Return dismisses "One", and "Two" must already be
    // in front for Escape to dismiss it. The handlers follow later, in the same order.
    scene.keyPressed(Device::Key::Return);
    scene.keyPressed(Device::Key::Escape);
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(handled, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(scene.alerts().front().title, "Three");
}

TEST_F(AlertQueueTest, DismissingWithoutAnAlertIsAnError)
{
    EXPECT_THROW(window.dismissAlert(), Platform::InvalidOperationError);
    EXPECT_THROW(window.presentAlert(nullptr), Platform::MissingArgumentError);
    auto plain = std::make_unique<UIAlertController>("Plain", "");
    window.presentAlert(std::move(plain)); // no handler set: "OK" dismisses it quietly
    EXPECT_EQ(scene.alerts().front().cancel, "OK");
    tapCancel();
    Platform::RunLoop::main().runUntilIdle();
    // One dismissal empties the queue, so the refused null alert left no entry behind.
    EXPECT_TRUE(scene.alerts().empty());
}

TEST_F(AlertQueueTest, TheMessageWrapsByWordsToTheAlertsWidth)
{
    // The second part holds a word too wide for any line, so wrapping by words alone cannot place
    // it.
    const std::string message =
        "You tapped a button whose caption is long enough to need several lines, and "
        "Donaudampfschifffahrtsgesellschaftskapitänsmützenabzeichenherstellerinnung too.";
    UIAlertController wrapped("Alert", message);
    const Device::TextMetrics& metrics = display.textMetrics();
    std::vector<std::string> lines = wrapped.messageLines(metrics);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        // The text may use the alert's width less 32: 270 - 32 = 238.
        EXPECT_LE(metrics.measure(line, {13}).width, UIAlertController::width - 32) << line;
        EXPECT_FALSE(line.empty());
        joined += line;
    }
    // Wrapping may drop spaces where a line ends, so they are taken out of both sides before
    // comparing; every other character must still be there, in order.
    std::string withoutSpaces = message;
    std::erase(withoutSpaces, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, withoutSpaces); // nothing lost, the long word broken between characters
    EXPECT_EQ(lines.front().substr(0, 11), "You tapped ");

    Device::Rect frame = wrapped.frame(window.bounds(), metrics);
    EXPECT_EQ(frame.size.width, 270);
    // The alert is centred in the window's bounds, 375 by 667, so its centre is at 187.5, 333.5.
    EXPECT_DOUBLE_EQ(frame.center().x, 375.0 / 2);
    EXPECT_DOUBLE_EQ(frame.center().y, 667.0 / 2);
    Device::Rect cancel = wrapped.cancelButtonFrame(window.bounds(), metrics);
    EXPECT_EQ(cancel.maxY(), frame.maxY());
    // Strictly greater: the alert needs room beyond its message lines and the cancel button.
    EXPECT_GT(frame.size.height,
              static_cast<double>(lines.size()) * metrics.lineHeight({13}) + cancel.size.height);
}

TEST_F(AlertQueueTest, EachParagraphThatFitsIsOneLineWithoutItsTrailingSpaces)
{
    const std::string wide = "a paragraph far too wide for the alert, which has to be wrapped by its words";
    const std::vector<std::string> lines =
        UIAlertController("Alert", "You tapped Show alert.  \n\n" + wide + "\nEnd")
            .messageLines(display.textMetrics());
    // At least five lines: the first paragraph, the empty one between the two line breaks, two or
    // more from the wide one, and "End".
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0], "You tapped Show alert.");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].substr(0, 12), "a paragraph ");
    EXPECT_EQ(lines.back(), "End");
    // An empty message is one empty line, not an empty list.
    EXPECT_EQ(UIAlertController("Alert", "").messageLines(display.textMetrics()),
              std::vector<std::string>{""});
}

TEST_F(AlertQueueTest, TheMessageWrapsWhereTheScriptAllowsAndNeverInsideACharacter)
{
    const auto repeated = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) {
            out += text;
        }
        return out;
    };
    const Device::TextMetrics& metrics = display.textMetrics();
    const struct
    {
        std::string message;
        std::string mustNotStartALine;
    } cases[] = {
        // Ideographs break between any two, but not before a full stop: 33 of them fill a line.
        {repeated("\u5F88", 33) + "\u3002" + repeated("\u957F", 10), "\u3002"},
        // Without any opportunity, the family emoji stays whole.
        {std::string(40, 'x') + "\U0001F468\u200D\U0001F469\u200D\U0001F467" + std::string(40, 'x'),
         "\u200D"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = UIAlertController("Alert", c.message).messageLines(metrics);
        ASSERT_GT(lines.size(), 1u) << c.message;
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(metrics.measure(line, {13}).width, UIAlertController::width - 32) << line;
            EXPECT_FALSE(line.starts_with(c.mustNotStartALine)) << line;
            joined += line;
        }
        // Neither message has spaces, so the lines joined must give it back exactly.
        EXPECT_EQ(joined, c.message);
    }
}

} // namespace
