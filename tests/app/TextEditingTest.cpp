// Editing the page's entries through the script language, as a person does with keys and taps:
// each case a script whose own expectations must hold, headless and on the window display (SDL's
// offscreen driver).
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

namespace {

using TestSupport::ProgramRun;

// One row of the table below: a script for the program together with the name under which its
// tests are listed. A failing expectation inside the script fails the run, so a row needs no
// expected value of its own.
struct EditingCase
{
    // Becomes part of a googletest name, which may hold only ASCII letters, digits and underscores
    // and must be unique in the suite.
    const char* name;
    // One command a line, each ended by \n. A line break meant as typed text is written \\n here,
    // so that the script gets a backslash and an n instead of a new line, as in OneLineInput.
    // State carries over from line to line. In CaretByTap the tap at 5 puts the caret after
    // "hello", BackSpace takes the "o" and leaves "hell world", then the tap at 0 and Delete take
    // the "h". Two type commands are two steps for undo: in UndoAndRedo the first ctrl+z takes
    // back "world" whole and leaves "hello ".
    std::string script;
};

// googletest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of EditingCase. Failure messages then show the row's name instead of the raw
// bytes of the struct.
void PrintTo(const EditingCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter pairs a row with the display it runs on. The tuple's order must match that of the
// generators given to Combine below.
class TextEditing : public testing::TestWithParam<std::tuple<EditingCase, const char*>>
{
};

// The script does the checking and this body only looks at how the program ended. In ShiftSelects,
// for example, Home puts the caret at 0, two shift+Right select "he", shift+End stretches the
// selection to the whole text, and shift+Home brings it back to where it began, which leaves "".
// Had one of these expectations failed, the status would not be 0.
TEST_P(TextEditing, TheScriptsExpectationsHold)
{
    // The bindings refer into the stored parameter, so the script is not copied here.
    const auto& [c, display] = GetParam();
    // Must come before the program starts. The 1 overwrites a driver already set in the
    // environment, so the window cases do not depend on the machine's own setting. It is set for
    // the headless cases too, and stays set in this process afterwards.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The display's name follows its option as a separate argument.
    const ProgramRun run = ProgramRun::withScript(c.script, {"-SimulatorDisplay", display});
    // Signal and status are checked apart, so that a crash can be told from a script that failed.
    // Neither check stops the test, and both print the program's error output, where a failed
    // command is named with its line.
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// 👨‍👩‍👧 is one character of 18 bytes; e + U+0301 one; 한 written as three jamo one; 🇫🇷
// one.
const EditingCase cases[] = {
    {"CaretByTap",
     "type entry[0] \"hello world\"\ntap entry[0] at 5\nkey BackSpace\n"
     "expect entry[0] \"hell world\"\ntap entry[0] at 0\nkey Delete\nexpect entry[0] \"ell world\"\n"},
    {"ArrowsHomeAndEnd", "type entry[0] \"abc\"\nkey Home\nkey Right\nkey Delete\nexpect entry[0] \"ac\"\n"
                         "key End\nkey Left\nkey BackSpace\nexpect entry[0] \"c\"\nkey Up\nkey space\n"
                         "key Down\nkey space\nexpect entry[0] \" c \"\n"},
    {"ShiftSelects",
     "type entry[0] \"hello world\"\nkey Home\nkey shift+Right\nkey shift+Right\n"
     "expect selection entry[0] \"he\"\nkey shift+End\nexpect selection entry[0] \"hello world\"\n"
     "key shift+Home\nexpect selection entry[0] \"\"\nkey End\nkey shift+ctrl+Left\n"
     "expect selection entry[0] \"world\"\nkey BackSpace\nexpect entry[0] \"hello \"\n"},
    {"WordsOverPunctuation", "type entry[0] \"one, two three\"\nkey ctrl+Left\nkey ctrl+Left\nkey shift+End\n"
                             "expect selection entry[0] \"two three\"\nkey Home\nkey ctrl+Right\n"
                             "key shift+ctrl+Right\nexpect selection entry[0] \", two\"\nkey End\n"
                             "key ctrl+BackSpace\nexpect entry[0] \"one, two \"\nkey Home\nkey ctrl+Delete\n"
                             "expect entry[0] \", two \"\n"},
    {"TerminalLineEditingKeys",
     "type entry[0] \"one, two three\"\nkey ctrl+w\nexpect entry[0] \"one, two \"\nkey alt+BackSpace\n"
     "expect entry[0] \"one, \"\nkey ctrl+z\nexpect entry[0] \"one, two \"\n"
     "type entry[1] \"hello world\"\ntap entry[1] at 6\nkey ctrl+u\nexpect entry[1] \"world\"\n"
     "key ctrl+u\nexpect entry[1] \"world\"\nkey End\nkey shift+Left\nkey ctrl+u\nexpect entry[1] "
     "\"worl\"\n"},
    {"SelectAllCopyAndPaste",
     "type entry[0] \"abc\"\nkey ctrl+a\nexpect selection entry[0] \"abc\"\nkey ctrl+c\n"
     "expect clipboard \"abc\"\ntap entry[1]\nkey ctrl+v\nkey ctrl+v\n"
     "expect entry[1] \"abcabc\"\nexpect entry[0] \"abc\"\n"},
    {"CutTheSelection", "type entry[0] \"hello world\"\ntap entry[0] at 6\nkey shift+End\nkey ctrl+x\n"
                        "expect clipboard \"world\"\nexpect entry[0] \"hello \"\nkey Home\nkey ctrl+v\n"
                        "expect entry[0] \"worldhello \"\n"},
    {"CopyWithoutASelectionKeepsTheClipboard", "type entry[0] \"abc\"\nkey ctrl+a\nkey ctrl+c\nkey End\n"
                                               "key ctrl+c\nkey ctrl+x\nexpect clipboard \"abc\"\n"
                                               "expect entry[0] \"abc\"\n"},
    {"UndoAndRedo",
     "type entry[0] \"hello \"\ntype entry[0] \"world\"\nkey ctrl+z\nexpect entry[0] \"hello \"\n"
     "key ctrl+z\nexpect entry[0] \"\"\nkey ctrl+shift+z\nexpect entry[0] \"hello \"\nkey ctrl+y\n"
     "expect entry[0] \"hello world\"\nkey ctrl+a\nkey BackSpace\nkey ctrl+z\n"
     "expect entry[0] \"hello world\"\nexpect selection entry[0] \"hello world\"\n"},
    {"FamilyEmojiIsOneCharacter",
     "type entry[0] \"a\U0001F468\u200D\U0001F469\u200D\U0001F467b\"\nkey Left\nkey Left\nkey shift+Right\n"
     "expect selection entry[0] \"\U0001F468\u200D\U0001F469\u200D\U0001F467\"\nkey BackSpace\n"
     "expect entry[0] \"ab\"\ntap entry[0] at 1\nkey Delete\nexpect entry[0] \"a\"\n"},
    {"CombiningMarkHangulAndFlag",
     "type entry[0] \"e\u0301\u1112\u1161\u11AB\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\"\nkey Home\nkey "
     "Delete\n"
     "key shift+Right\nexpect selection entry[0] \"\u1112\u1161\u11AB\"\nkey End\nkey BackSpace\n"
     "expect entry[0] \"\u1112\u1161\u11AB\U0001F1EB\U0001F1F7\"\n"},
    {"OneLineInput",
     "type entry[0] \"line1\\nline2\"\nexpect entry[0] \"line1 line2\"\nkey ctrl+a\nkey ctrl+c\n"
     "tap entry[2]\nkey ctrl+v\nexpect entry[2] \"line1 line2\"\n"},
    {"ReturnEndsEditing", "type entry[0] \"ab\"\nkey Return\nkey BackSpace\nexpect entry[0] \"ab\"\n"},
    {"DesktopClipboardKeys",
     "type entry[0] \"hello world\"\ntap entry[0] at 6\nkey shift+End\nkey ctrl+Insert\n"
     "expect clipboard \"world\"\nexpect entry[0] \"hello world\"\nkey shift+Delete\n"
     "expect clipboard \"world\"\nexpect entry[0] \"hello \"\nkey Home\nkey shift+Insert\n"
     "expect entry[0] \"worldhello \"\nkey shift+Delete\nkey Insert\nkey Menu\n"
     "expect entry[0] \"worldhello \"\nexpect clipboard \"world\"\n"},
    // The edit menu by keys: Up from none is Select All; with everything selected it is dimmed and
    // Down goes from Cut to Copy; Escape closes doing nothing.
    {"EditMenuByKeys",
     "type entry[0] \"hello world\"\nkey Menu\nexpect menu \"\"\nkey Up\nexpect menu \"Select All\"\n"
     "key Return\nexpect no-menu\nexpect selection entry[0] \"hello world\"\nkey Menu\nkey Down\nkey Down\n"
     "expect menu \"Copy\"\nkey Return\nexpect clipboard \"hello world\"\nkey End\nkey shift+F10\nkey Down\n"
     "expect menu \"Paste\"\nkey Escape\nexpect no-menu\nexpect entry[0] \"hello world\"\nkey Menu\n"
     "key Down\nkey Return\nexpect entry[0] \"hello worldhello world\"\nexpect focus entry[0]\n"},
    {"ReturnKeepsThePlaceInTheTabOrder",
     "type entry[1] \"x\"\nkey Return\nexpect focus none\nkey Tab\nexpect focus entry[2]\n"
     "key Return\nkey Tab\nexpect focus slider[0]\ntap entry[1]\nkey Return\nkey shift+Tab\n"
     "expect focus entry[0]\n"},
    {"TabMovesToTheNextEntryAtItsEnd",
     "type entry[1] \"xy\"\ntype entry[0] \"a\"\nkey Tab\nkey BackSpace\n"
     "expect entry[1] \"x\"\nkey shift+Tab\nkey BackSpace\nexpect entry[0] \"\"\n"},
};

// Each script runs once on each display, so the 17 rows make 34 tests. A new row needs nothing
// more than its place in the table.
INSTANTIATE_TEST_SUITE_P(Cases, TextEditing,
                         testing::Combine(testing::ValuesIn(cases), testing::Values("headless", "window")),
                         [](const auto& info) {
                             // Gives names such as CaretByTap_headless and CaretByTap_window. The
                             // display is needed in the name, since without it the two runs of a
                             // row would clash.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// The text "ab" ends at offset 2, so 3 is the first offset beyond it. The program must stop with
// an error here and not move the caret to the nearest place.
TEST(TextEditingRefusals, ATapPastTheTextsEndFailsNamingTheEntry)
{
    // No display is asked for, so this runs on whatever the program takes by default.
    const ProgramRun run = ProgramRun::withScript("type entry[0] \"ab\"\ntap entry[0] at 3\n");
    // Status 1 is how the program reports a command it could not carry out.
    EXPECT_EQ(run.exitStatus, 1);
    // The 2 is the line of the tap within the script. Only this part of the error output is looked
    // for, so other messages around it do no harm.
    EXPECT_NE(run.err.find("s:2: tap: entry[0] has no character offset 3 (its text is \"ab\")"),
              std::string::npos)
        << run.err;
}

} // namespace
