#include "device/terminal/TerminalInput.h"
#include "support/RecordingScene.h"
#include "support/SamplePage.h"

#include <gtest/gtest.h>

using namespace Device;
using Events = std::vector<std::string>;

namespace {

// The sample page: entry (20,140 335x40), slider (20,220 335x30), button (20,290 335x44).
class TerminalInputTest : public testing::Test
{
protected:
    TestSupport::RecordingScene scene;
    TestSupport::SamplePage page{scene};
    TerminalInput input{scene};
};

} // namespace

TEST_F(TerminalInputTest, TextAndKeysGoToTheAppsFocusAsTheyComeWithNoTouchOfTheirOwn)
{
    // The focus is the app's: Tab, Return and a space are the keys and text they are, never a
    // touch on some view the terminal thinks focused.
    input.key(Key::Tab);
    input.text("h\u00E9 ");
    input.key(Key::Return);
    input.key(KeyPress{Key::Tab, Modifiers::Shift});
    input.key(Key::Right);
    EXPECT_EQ(scene.events(),
              (Events{"key Tab", "text h\xC3\xA9 ", "key Return", "key shift+Tab", "key Right"}));
}

TEST_F(TerminalInputTest, CtrlCEndsTheAppUnlessTheFocusedEntryHasASelectionToCopy)
{
    const KeyPress ctrlC{Key::C, Modifiers::Ctrl};
    input.key(ctrlC); // nothing focused
    page.entry.focused_ = true;
    input.key(ctrlC); // an entry with nothing selected
    EXPECT_EQ(scene.events(), (Events{"lifecycle Terminate", "lifecycle Terminate"}));
    scene.clearEvents();
    page.entry.selected_ = "hi";
    input.key(ctrlC);
    EXPECT_EQ(scene.events(), (Events{"key ctrl+c"}));
}

TEST_F(TerminalInputTest, MouseButtonsAreTouches)
{
    input.mouse(TerminalInput::Phase::Dragged, {50, 50}); // no button down
    input.mouse(TerminalInput::Phase::Pressed, {34, 235});
    input.mouse(TerminalInput::Phase::Dragged, {187.5, 235});
    input.mouse(TerminalInput::Phase::Released, {187.5, 235});
    EXPECT_EQ(scene.events(), (Events{"began 34,235", "moved 187.5,235", "ended 187.5,235", "slider 0.50"}));
    scene.clearEvents();
    // A terminal that reports only the release still gives a whole touch.
    input.mouse(TerminalInput::Phase::Released, {100, 300});
    EXPECT_EQ(scene.events(), (Events{"began 100,300", "ended 100,300", "button tapped"}));
}

TEST_F(TerminalInputTest, TheSecondaryButtonIsASecondaryClickAndTheReleaseAfterItNoTouch)
{
    // X10's release names no button: after a secondary click it is that click's, not a tap.
    input.mouse(TerminalInput::Phase::Secondary, {100, 300});
    input.mouse(TerminalInput::Phase::Released, {100, 300});
    EXPECT_EQ(scene.events(), (Events{"secondary 100,300"}));
    scene.clearEvents();
    // Pressed while the first button is down, it is nothing; the touch goes on.
    input.mouse(TerminalInput::Phase::Pressed, {100, 300});
    input.mouse(TerminalInput::Phase::Secondary, {100, 300});
    input.mouse(TerminalInput::Phase::Released, {100, 300});
    EXPECT_EQ(scene.events(), (Events{"began 100,300", "ended 100,300", "button tapped"}));
}
