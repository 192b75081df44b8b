#include "device/terminal/TerminalInput.h"
#include "support/RecordingScene.h"
#include "support/SamplePage.h"

#include <gtest/gtest.h>

using namespace Device;
using Events = std::vector<std::string>;

namespace {

// The sample page: entry (20,140 335x40), slider (20,220 335x30), button (20,290 335x44); the
// alert's cancel button at (87,380 200x44).
class TerminalInputTest : public testing::Test
{
protected:
    TestSupport::RecordingScene scene;
    TestSupport::SamplePage page{scene};
    TerminalInput input{scene};

    ViewKind focusedKind() const { return input.focused() ? input.focused()->kind() : ViewKind::Other; }
    void focus(ViewKind kind)
    {
        while (focusedKind() != kind) {
            input.key(Key::Tab);
        }
        scene.clearEvents();
    }
};

} // namespace

TEST_F(TerminalInputTest, TabCyclesEntriesSlidersAndButtonsAndAFocusedEntryIsTapped)
{
    EXPECT_EQ(input.focused(), nullptr);
    EXPECT_EQ(input.focusRing().size(), 3u);
    input.key(Key::Tab);
    EXPECT_EQ(focusedKind(), ViewKind::Entry);
    EXPECT_EQ(scene.events(), (Events{"began 187.5,160", "ended 187.5,160", "entry focused", "key End"}));
    scene.clearEvents();
    // Leaving the entry ends its editing, as Return does.
    input.key(Key::Tab);
    EXPECT_EQ(focusedKind(), ViewKind::Slider);
    EXPECT_EQ(scene.events(), (Events{"key Return"}));
    scene.clearEvents();
    input.key(Key::Tab);
    EXPECT_EQ(focusedKind(), ViewKind::Button);
    EXPECT_TRUE(scene.events().empty());
    input.key(Key::Tab);
    EXPECT_EQ(focusedKind(), ViewKind::Entry);
    input.key(KeyPress{Key::Tab, Modifiers::Shift});
    EXPECT_EQ(focusedKind(), ViewKind::Button);
}

TEST_F(TerminalInputTest, BackTabStartsFromTheLast)
{
    input.key(KeyPress{Key::Tab, Modifiers::Shift});
    EXPECT_EQ(focusedKind(), ViewKind::Button);
}

TEST_F(TerminalInputTest, TypingGoesToTheFocusedEntryOnly)
{
    input.text("x"); // nothing focused
    focus(ViewKind::Entry);
    input.text("h");
    input.text("\u00E9");
    input.key(Key::Space);
    input.key(Key::BackSpace);
    input.key(Key::Delete);
    input.key(Key::Left);
    EXPECT_EQ(scene.events(),
              (Events{"text h", "text \xC3\xA9", "text  ", "key BackSpace", "key Delete", "key Left"}));
    EXPECT_EQ(page.entry.text_, "h\xC3\xA9");
    focus(ViewKind::Slider);
    input.text("z");
    input.key(Key::BackSpace);
    EXPECT_TRUE(scene.events().empty());
}

TEST_F(TerminalInputTest, ArrowsHomeAndEndDragTheFocusedSliderByATenthOfItsRange)
{
    page.slider.maximum_ = 50;
    page.slider.value_ = 20;
    focus(ViewKind::Slider);
    input.key(Key::Right);
    // From the thumb at 20 to where 25 is: 34 + 25/50 * 307.
    EXPECT_EQ(scene.events(),
              (Events{"began 156.8,235", "moved 187.5,235", "ended 187.5,235", "slider 25.00"}));
    struct Case
    {
        Key key;
        double value;
    };
    const Case cases[] = {{Key::Left, 20}, {Key::End, 50}, {Key::Right, 50}, {Key::Home, 0}, {Key::Left, 0}};
    for (const Case& c : cases) {
        input.key(c.key);
        EXPECT_DOUBLE_EQ(page.slider.value_, c.value);
    }
    scene.clearEvents();
    input.key(Key::Left); // already at its minimum: no touch at all
    EXPECT_TRUE(scene.events().empty());
}

TEST_F(TerminalInputTest, EnterOrSpaceTapsTheButtonAndEnterOrEscapeDismissTheAlert)
{
    for (Key press : {Key::Return, Key::Space}) {
        for (Key dismiss : {Key::Return, Key::Escape}) {
            focus(ViewKind::Button);
            input.key(press);
            EXPECT_EQ(scene.events(), (Events{"began 187.5,312", "ended 187.5,312", "button tapped"}));
            ASSERT_EQ(scene.alerts().size(), 1U);
            scene.clearEvents();
            // While the alert is up, focus and typing stay where they were.
            input.key(Key::Tab);
            input.key(Key::Space);
            input.text("a");
            EXPECT_EQ(focusedKind(), ViewKind::Button);
            EXPECT_TRUE(scene.events().empty());
            input.key(dismiss);
            EXPECT_EQ(scene.events(), (Events{"began 187,402", "ended 187,402", "alert dismissed"}));
            EXPECT_TRUE(scene.alerts().empty());
        }
    }
}

TEST_F(TerminalInputTest, CtrlCTerminates)
{
    input.interrupt();
    EXPECT_EQ(scene.events(), (Events{"lifecycle Terminate"}));
}

TEST_F(TerminalInputTest, MouseButtonsAreTouchesAndMoveTheFocus)
{
    input.mouse(TerminalInput::Phase::Dragged, {50, 50}); // no button down
    input.mouse(TerminalInput::Phase::Pressed, {34, 235});
    EXPECT_EQ(focusedKind(), ViewKind::Slider);
    input.mouse(TerminalInput::Phase::Dragged, {187.5, 235});
    input.mouse(TerminalInput::Phase::Released, {187.5, 235});
    EXPECT_EQ(scene.events(), (Events{"began 34,235", "moved 187.5,235", "ended 187.5,235", "slider 0.50"}));
    scene.clearEvents();
    // A terminal that reports only the release still gives a whole touch.
    input.mouse(TerminalInput::Phase::Released, {100, 300});
    EXPECT_EQ(scene.events(), (Events{"began 100,300", "ended 100,300", "button tapped"}));
}

TEST_F(TerminalInputTest, KeysReachTheEntryThatTheAppIsEditingHoweverItCameToBeEdited)
{
    // A script's type (or any touch) focuses the entry without the terminal's own ring.
    const Point centre = page.entry.frameOnScreen().center();
    scene.touchBegan(centre);
    scene.touchEnded(centre);
    scene.clearEvents();
    input.text("k");
    input.key(Key::Left);
    EXPECT_EQ(scene.events(), (Events{"text k", "key Left"}));
    EXPECT_EQ(focusedKind(), ViewKind::Entry);
    input.key(Key::Tab);
    EXPECT_EQ(focusedKind(), ViewKind::Slider);
}
