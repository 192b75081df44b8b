// The page used by keys alone, through the script language as a person does at the keyboard: each
// case a script whose own expectations must hold, headless and on the window display (SDL's
// offscreen driver). Then input refused while the app is not active, on both displays.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

namespace {

using TestSupport::ProgramRun;

// One scripted session with the label it is reported under. The script holds one command per line
// and carries its own `expect` lines, so the test body needs no knowledge of the page.
struct KeyboardCase
{
    // Becomes part of the test's name, so it must be unique within the table and use only letters,
    // digits and underscores.
    const char* name;
    std::string script;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const KeyboardCase& c, std::ostream* os)
{
    *os << c.name;
}

// The tuple's order matches the arguments of `testing::Combine` below: the case first, then the
// display's name.
class Keyboard : public testing::TestWithParam<std::tuple<KeyboardCase, const char*>>
{
};

TEST_P(Keyboard, TheScriptsExpectationsHold)
{
    const auto& [c, display] = GetParam();
    // Set before the run so that a program started from here can inherit it; the final 1 replaces
    // a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const ProgramRun run = ProgramRun::withScript(c.script, {"-SimulatorDisplay", display});
    // The signal is checked apart from the exit status, so a crash reads differently from an
    // expectation that failed; both print the run's error text.
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// Tab order is three entries, the slider, the button, so from no focus one shift+Tab reaches the
// button and two the slider. Slider steps are 0.01 for arrows and 0.10 for pages, held within 0
// and 1: from 0.11, two Page_Down give 0.01 and then 0.00, not -0.09. Adjacent literals are joined
// with nothing between them, so a piece that ends a command needs its own `\n`.
const KeyboardCase cases[] = {
    {"TabWalksAllFiveControlsAndWraps",
     "expect focus none\nkey Tab\nexpect focus entry[0]\nkey Tab\nexpect focus entry[1]\nkey Tab\n"
     "expect focus entry[2]\nkey Tab\nexpect focus slider[0]\nkey Tab\nexpect focus button[0]\nkey Tab\n"
     "expect focus entry[0]\n"},
    {"ShiftTabWalksBackFromNothingFocused",
     "key shift+Tab\nexpect focus button[0]\nkey shift+Tab\nexpect focus slider[0]\nkey shift+Tab\n"
     "expect focus entry[2]\nkey shift+Tab\nkey shift+Tab\nexpect focus entry[0]\nkey shift+Tab\n"
     "expect focus button[0]\n"},
    {"TypingGoesToTheFocusedEntryAndReturnEndsEditing",
     "key Tab\nkey Tab\ntype entry[1] \"a\"\nkey space\nkey BackSpace\nkey space\nexpect entry[1] \"a \"\n"
     "key Return\nexpect focus none\nkey space\nexpect entry[1] \"a \"\n"},
    {"ATapOrASlideFocusesWhatItTouches",
     "type entry[2] \"x\"\nexpect focus entry[2]\nslide slider[0] 0.5\nexpect focus slider[0]\n"
     "key Right\nexpect label[0] \"0.51\"\n"},
    {"SliderStepsByAHundredthAndATenthOfItsRange",
     "key shift+Tab\nkey shift+Tab\nexpect focus slider[0]\nkey Right\nexpect label[0] \"0.01\"\n"
     "key Up\nkey Up\nexpect label[0] \"0.03\"\nkey Left\nexpect label[0] \"0.02\"\nkey Down\n"
     "expect label[0] \"0.01\"\nkey Page_Up\nexpect label[0] \"0.11\"\nkey Page_Down\nkey Page_Down\n"
     "expect label[0] \"0.00\"\nexpect focus slider[0]\n"},
    {"SliderEndsAndNothingPastThem",
     "key shift+Tab\nkey shift+Tab\nkey End\nexpect label[0] \"1.00\"\nkey Right\nkey Page_Up\n"
     "expect label[0] \"1.00\"\nkey Home\nexpect label[0] \"0.00\"\nkey Left\ndump\n"},
    {"SpaceAndReturnPressTheButton",
     "key shift+Tab\nexpect focus button[0]\nkey space\nexpect alert \"Alert\" \"You tapped Show alert.\" "
     "\"OK\"\ndismiss\nexpect no-alert\nkey Return\nexpect alert \"Alert\" \"You tapped Show alert.\" "
     "\"OK\"\ndismiss\nexpect no-alert\n"},
    {"TheAlertHasTheFocusAndTabStaysInside",
     "tap button[0]\nexpect focus alert\nkey Tab\nkey shift+Tab\nkey Left\nexpect focus alert\n"
     "expect alert \"Alert\" \"You tapped Show alert.\" \"OK\"\n"},
    {"ReturnDismissesTheAlert", "tap button[0]\nkey Return\nexpect no-alert\n"},
    {"SpaceDismissesTheAlert", "tap button[0]\nkey space\nexpect no-alert\n"},
    {"EscapeDismissesTheAlert", "tap button[0]\nkey Escape\nexpect no-alert\n"},
    {"TheFocusComesBackAfterTheAlert",
     "key shift+Tab\nkey space\nexpect focus alert\nkey Escape\nexpect no-alert\nexpect focus button[0]\n"
     "key Tab\nexpect focus entry[0]\n"},
};

// Each script runs once per display: 12 cases by 2 displays make 24 tests.
INSTANTIATE_TEST_SUITE_P(Program, Keyboard,
                         testing::Combine(testing::ValuesIn(cases), testing::Values("headless", "window")),
                         [](const testing::TestParamInfo<Keyboard::ParamType>& info) {
                             // Gives names such as `ReturnDismissesTheAlert_headless`. The first
                             // part is made a `std::string` because two `const char*` cannot be
                             // added.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// A script that must stop at a refused command, with the message expected for it.
struct RefusedCase
{
    const char* name;
    std::string script;
    std::string error; // the line standard error ends with
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class NotActive : public testing::TestWithParam<std::tuple<RefusedCase, const char*>>
{
};

// Nothing reaches a view while the app is not active: a command that would act on one fails
// (status 1) and names itself, instead of doing nothing.
TEST_P(NotActive, ACommandOnAViewFailsAndNamesItself)
{
    const auto& [c, display] = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const ProgramRun run = ProgramRun::withScript(c.script, {"-SimulatorDisplay", display});
    EXPECT_EQ(run.signal, 0) << run.err;
    // Exactly 1 is required, so neither a script that runs through nor a different failure status
    // passes.
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    // The added newline makes the message run to the end of its line, while text before it on that
    // line is allowed.
    EXPECT_NE(run.err.find(c.error + "\n"), std::string::npos) << run.err;
}

const RefusedCase refused[] = {
    {"TapInTheBackground", "background\ntap button[0]\n", "s:2: tap: the app is not active"},
    {"SlideInTheBackground", "background\nslide slider[0] 0.5\n", "s:2: slide: the app is not active"},
    {"TypeWhileInactive", "resign\ntype entry[0] \"x\"\n", "s:2: type: the app is not active"},
    {"KeyWhileInactive", "key shift+Tab\nresign\nkey space\n", "s:3: key: the app is not active"},
    {"DismissInTheBackground", "tap button[0]\nbackground\ndismiss\n", "s:3: dismiss: the app is not active"},
    // Back to active, the page takes input again; the next refusal is as clear.
    {"AgainAfterActivate", "background\nactivate\ntap button[0]\ndismiss\ndump\nresign\ntap button[0]\n",
     "s:7: tap: the app is not active"},
};

INSTANTIATE_TEST_SUITE_P(Program, NotActive,
                         testing::Combine(testing::ValuesIn(refused), testing::Values("headless", "window")),
                         [](const testing::TestParamInfo<NotActive::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

} // namespace
