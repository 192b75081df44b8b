/*
 * Runs short scripts through ScriptRunner against a recorded scene and checks what came of them:
 * the scene's events, the error text, the exit status, the dump output and the report. The fixture
 * builds the page, and its run() parses a script, starts the runner and turns the main run loop
 * until the script has ended. Tests that stop the runner early or need a failing output build
 * their own runner and drive the loop themselves. Two parameterized suites share the fixture: one
 * for commands that fail, one for expectations fulfilled later by input posted from another
 * thread. Events and dump output pile up in the fixture when a test runs more than one script.
 */
#include "device/ScriptRunner.h"
#include "core/RunLoop.h"
#include "device/HeadlessDisplay.h"
#include "device/Script.h"
#include "support/FirstPageDump.h"
#include "support/RecordingScene.h"
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

using namespace Device;
using TestSupport::RecordingScene;
using TestSupport::TestView;
using TestSupport::view;
using Strings = std::vector<std::string>;

namespace {

// The page of the app: three entries, a label, a slider, and a button that shows an alert a turn
// of the run loop after it is tapped, as an awaited handler does.
class ScriptRunnerTest : public testing::Test
{
protected:
    // Frames are in window coordinates, not relative to the parent: the stack starts at y 20, yet
    // an entry with y 90 is tapped at y 110, the middle of its own 40 points. The tests below
    // spell out such points, so moving a view here changes their expected events.
    ScriptRunnerTest()
    {
        TestView& root = scene.root();
        TestView& stack = root.add(view(ViewKind::Other, {{0, 20}, {375, 400}}));
        const char* placeholders[] = {"First", "Second", "Third"};
        for (int i = 0; i < 3; ++i) {
            // The rows start at y 40, 90 and 140, which puts the centres of the entries at y 60,
            // 110 and 160, with x at 20 + 335 / 2 = 187.5.
            stack.add(view(ViewKind::Entry, {{20, 40.0 + 50 * i}, {335, 40}})).placeholder_ = placeholders[i];
        }
        label = &stack.add(view(ViewKind::Label, {{20, 200}, {335, 30}}, "0.00"));
        slider = &stack.add(view(ViewKind::Slider, {{20, 250}, {200, 30}}));
        button = &stack.add(view(ViewKind::Button, {{20, 300}, {100, 40}}, "Show alert"));
        // The inner post is queued only once the outer one has run. A runner that went on after a
        // single turn of the loop would therefore start its next command before the alert exists,
        // which is what the tests of waiting rely on.
        button->onTap = [this] {
            Platform::RunLoop::main().post([this] {
                Platform::RunLoop::main().post(
                    [this] { scene.addAlert("Alert", "You tapped " + button->text() + ".", "OK"); });
            });
        };
    }

    // Runs the script to its end on the main run loop, as the simulator does.
    void run(const std::string& text, ScriptReport* report = nullptr)
    {
        // The name "s" is what error messages start with, as in "s:1: no button[3]". The runner is
        // local to this call, so a report passed in must only outlive run().
        ScriptRunner runner(
            Script::parse(text, "s"), scene, display, [this](int status) { exitStatus = status; }, into());
        runner.setReport(report);
        // If a script never comes to an end, fired() turns the hang into a failed assertion.
        TestSupport::Watchdog watchdog;
        runner.start();
        // The capture starts before the loop turns, so messages of the commands land in errors.
        // gtest allows one capture at a time, so it has to be fetched again before the next run()
        // in the same test.
        testing::internal::CaptureStderr();
        Platform::RunLoop::main().run();
        errors = testing::internal::GetCapturedStderr();
        // A failed ASSERT leaves only run(), not the test that called it, so the caller's own
        // checks still execute.
        ASSERT_FALSE(watchdog.fired()) << "the script did not end";
        EXPECT_TRUE(runner.isFinished());
    }

    RecordingScene scene;
    HeadlessDisplay display;
    // These point into the view tree under scene.root(); the fixture does not own the views
    // through them.
    TestView* label = nullptr;
    TestView* slider = nullptr;
    TestView* button = nullptr;
    // Collects what dump writes.
    ScriptRunner::Output into()
    {
        // Returning true reports a successful write. A test further down returns false instead to
        // make a dump fail.
        return [this](std::string_view text) {
            output += text;
            return true;
        };
    }

    // Appended to by into() and not cleared by run(), while errors is replaced at each run.
    std::string output;
    std::string errors;
    // Empty until the runner hands over a status, so a script that never reported one is not
    // mistaken for status 0.
    std::optional<int> exitStatus;
};

} // namespace

TEST_F(ScriptRunnerTest, TheEndOfTheScriptIsAnImplicitQuit)
{
    // Without a single command the scene still gets its Terminate, and the status is that of a
    // script that passed.
    run("");
    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(scene.events(), Strings{"lifecycle Terminate"});
    EXPECT_EQ(errors, "");
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptAtOnce)
{
    // Had the tap been run, "began 70,320" would stand among the events.
    run("quit\ntap button[0]");
    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(scene.events(), Strings{"lifecycle Terminate"});
}

TEST_F(ScriptRunnerTest, TapTouchesTheCentreOfTheButton)
{
    // The button covers x 20 to 120 and y 300 to 340, so its centre is 70,320.
    run("tap button[0]");
    EXPECT_EQ(scene.events(),
              (Strings{"began 70,320", "ended 70,320", "button tapped", "lifecycle Terminate"}));
}

TEST_F(ScriptRunnerTest, SlideDragsFromTheCurrentValueToTheTargetClampedIntoTheRange)
{
    // The thumb travels 206 - 34 = 172 points, so the value 0.25 sits at 34 + 0.25 * 172 = 77 and
    // 0.75 at 163. The y of 265 is the middle of the slider's 30 points from y 250.
    slider->value_ = 0.25;
    // The targets 7 and -2 lie outside the slider's range and end up at 1 and 0. Each drag begins
    // where the one before left the thumb, so the three commands depend on their order.
    run("slide slider[0] 0.75\nslide slider[0] 7\nslide slider[0] -2");
    // The thumb's centre runs from 34 to 206.
    EXPECT_EQ(scene.events(),
              (Strings{"began 77,265", "moved 163,265", "ended 163,265", "slider 0.75",  // 0.25 ->
                       "began 163,265", "moved 206,265", "ended 206,265", "slider 1.00", // -> 1
                       "began 206,265", "moved 34,265", "ended 34,265", "slider 0.00",   // -> 0
                       "lifecycle Terminate"}));
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(ScriptRunnerTest, TypeTapsTheEntryThenTypesAtTheEndOfItsText)
{
    // The second command taps and presses End again before it types, which is why "c" lands behind
    // "ab". The doubled backslash reaches the script as \n, which the parser turns into a newline,
    // as the event "text c" with its line break shows.
    run("type entry[1] \"ab\"\ntype entry[1] \"c\\n\"\nexpect entry[1] \"abc\\n\"");
    EXPECT_EQ(exitStatus, 0) << errors;
    EXPECT_EQ(scene.events(), (Strings{"began 187.5,110", "ended 187.5,110", "entry focused", "key End",
                                       "text ab", "began 187.5,110", "ended 187.5,110", "entry focused",
                                       "key End", "text c\n", "lifecycle Terminate"}));
}

TEST_F(ScriptRunnerTest, KeySendsOneKeyPressToTheScene)
{
    // BackSpace takes away the "b", and ctrl+shift+Left changes no text, so the last line proves
    // that the keys were applied and not merely recorded.
    run("type entry[0] \"ab\"\nkey BackSpace\nkey ctrl+shift+Left\nexpect entry[0] \"a\"");
    EXPECT_EQ(exitStatus, 0) << errors;
    EXPECT_EQ(scene.events(),
              (Strings{"began 187.5,60", "ended 187.5,60", "entry focused", "key End", "text ab",
                       "key BackSpace", "key ctrl+shift+Left", "lifecycle Terminate"}));
}

TEST_F(ScriptRunnerTest, LifecycleCommandsGoToTheSceneInOrder)
{
    // With quit written out, Terminate is still sent just once; the end of the script adds no
    // second one.
    run("resign\nbackground\nforeground\nactivate\nquit");
    EXPECT_EQ(scene.events(),
              (Strings{"lifecycle ResignActive", "lifecycle EnterBackground", "lifecycle EnterForeground",
                       "lifecycle BecomeActive", "lifecycle Terminate"}));
}

TEST_F(ScriptRunnerTest, EachCommandWaitsUntilTheLoopIsIdleFromTheOneBefore)
{
    // The alert appears two turns after the tap; expect sees it, and dismiss taps its cancel button.
    run("tap button[0]\nexpect alert \"Alert\" \"You tapped Show alert.\" \"OK\"\ndismiss\nexpect no-alert");
    EXPECT_EQ(exitStatus, 0) << errors;
    // Expectations only read the scene, so they leave no events. The touch at 187,402 comes from
    // dismiss.
    EXPECT_EQ(scene.events(), (Strings{"began 70,320", "ended 70,320", "button tapped", "began 187,402",
                                       "ended 187,402", "alert dismissed", "lifecycle Terminate"}));
}

TEST_F(ScriptRunnerTest, ViewsAreCountedByKindInDepthFirstOrder)
{
    // A second button after the page's stack, holding a label of its own that is not counted, and a
    // container nested in a container.
    TestView& other = scene.root().add(view(ViewKind::Button, {{200, 500}, {100, 40}}, "Other"));
    other.add(view(ViewKind::Label, {{210, 505}, {80, 30}}, "inner"));
    TestView& outer = scene.root().add(view(ViewKind::Other, {{0, 550}, {375, 100}}));
    outer.add(view(ViewKind::Other, {{0, 550}, {375, 100}}))
        .add(view(ViewKind::Label, {{0, 560}, {50, 20}}, "deep"));
    scene.root().add(view(ViewKind::Label, {{0, 600}, {50, 20}}, "last"));

    // The first button after the page's own is button[1], with its centre at 200 + 50, 500 + 20.
    // Labels number on through nested containers: "0.00" is 0, "deep" is 1 and "last" is 2. The
    // label inside the button gets no number, so label[3] does not exist.
    run("tap button[1]\nexpect label[0] \"0.00\"\nexpect label[1] \"deep\"\nexpect label[2] \"last\"\n"
        "expect entry[2] \"\"\nexpect label[3] \"inner\"");
    EXPECT_EQ(errors, "s:6: no label[3]\n");
    EXPECT_EQ(scene.events(), (Strings{"began 250,520", "ended 250,520", "lifecycle Terminate"}));
}

// The test appends a line to script and a newline to error, so both are written here without them.
struct FailureCase
{
    std::string name;
    std::string script;
    std::string error;
};

// Test names (and ctest's) show the case's name rather than its bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the page fixture with the parameter access that TEST_P needs.
class FailedCommand : public ScriptRunnerTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(FailedCommand, IsReportedWithFileAndLineThenTheAppTerminatesWithStatus1)
{
    // Nothing after the failed command runs.
    run(GetParam().script + "\nresign");
    // The comparison is exact, so a second message or a stray line on standard error would fail
    // too.
    EXPECT_EQ(errors, GetParam().error + "\n");
    EXPECT_EQ(exitStatus, 1);
    // back() on an empty list is undefined behaviour, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(scene.events().empty());
    EXPECT_EQ(scene.events().back(), "lifecycle Terminate");
    // The appended resign would have recorded this event had the script gone on.
    EXPECT_EQ(std::count(scene.events().begin(), scene.events().end(), "lifecycle ResignActive"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    ScriptRunner, FailedCommand,
    testing::Values(
        FailureCase{"LabelText", "dump\n\nexpect label[0] \"0,50\"",
                    "s:3: expected label[0] \"0,50\", got \"0.00\""},
        FailureCase{"NoAlert", "# nothing yet\nexpect alert \"Alert\" \"x\" \"OK\"",
                    "s:2: expected an alert, got no alert"},
        FailureCase{"NoButton", "tap button[3]", "s:1: no button[3]"},
        FailureCase{"NoEntry", "type entry[3] \"x\"", "s:1: no entry[3]"},
        FailureCase{"NoSlider", "slide slider[1] 0", "s:1: no slider[1]"},
        // Never the placeholder.
        FailureCase{"EntryTextNotPlaceholder", "expect entry[0] \"First\"",
                    "s:1: expected entry[0] \"First\", got \"\""},
        FailureCase{"DismissWithoutAlert", "dismiss", "s:1: dismiss: no alert"},
        FailureCase{"HeadlessScreenshot", "screenshot out.png",
                    "s:1: screenshot: the headless display has no pixels"},
        FailureCase{"UnexpectedAlert", "tap button[0]\nexpect no-alert",
                    "s:2: expected no alert, got alert \"Alert\" \"You tapped Show alert.\" \"OK\""},
        FailureCase{"OtherAlert", "tap button[0]\nexpect alert \"Alert\" \"You tapped Show alert!\" \"OK\"",
                    "s:2: expected alert \"Alert\" \"You tapped Show alert!\" \"OK\", got alert \"Alert\" "
                    "\"You tapped Show alert.\" \"OK\""},
        // What was typed comes back with the script's escapes, and a long text as an excerpt.
        FailureCase{"ControlsInText",
                    "type entry[0] \"\\e]0;TITLE\\u{7}\\u{9b}\\u{202e}\"\nexpect entry[0] \"\"",
                    "s:2: expected entry[0] \"\", got \"\\e]0;TITLE\\u{7}\\u{9b}\\u{202e}\""},
        FailureCase{"LongText", "type entry[0] \"" + std::string(1000, 'x') + "\"\nexpect entry[0] \"\"",
                    "s:2: expected entry[0] \"\", got \"" + std::string(48, 'x') + "\"… (1000 bytes)"},
        // An expectation that waits in vain says how long it waited.
        FailureCase{"LabelTextWithinTime", "expect label[0] \"0.50\" within 0.2",
                    "s:1: expected label[0] \"0.50\", got \"0.00\" (waited 0.2 s)"},
        FailureCase{"AlertStaysWithinTime", "tap button[0]\nexpect no-alert within 0.1",
                    "s:2: expected no alert, got alert \"Alert\" \"You tapped Show alert.\" \"OK\" (waited "
                    "0.1 s)"},
        FailureCase{"NoViewWithinTime", "expect entry[5] \"\" within 0", "s:1: no entry[5] (waited 0 s)"},
        FailureCase{"NoMenu", "expect menu \"Copy\"",
                    "s:1: expected the menu with \"Copy\" highlighted, got no menu"},
        FailureCase{"NothingFocused", "expect focus entry[0]", "s:1: expected focus entry[0], got none"},
        FailureCase{"OtherFocus", "type entry[0] \"x\"\nexpect focus button[0]",
                    "s:2: expected focus button[0], got entry[0]"},
        FailureCase{"FocusOnTheAlert", "tap button[0]\nexpect focus none",
                    "s:2: expected focus none, got alert"},
        // The app takes no input while not active: the command fails instead of doing nothing.
        FailureCase{"TapInTheBackground", "background\ntap button[0]", "s:2: tap: the app is not active"},
        FailureCase{"KeyInTheBackground", "background\nkey Tab", "s:2: key: the app is not active"},
        FailureCase{"EscapedText", "type entry[0] \"say \\\"hi\\\"\\n\"\nexpect entry[0] \"say hi\"",
                    "s:2: expected entry[0] \"say hi\", got \"say \\\"hi\\\"\\n\""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Views laid out past the screen's end (as on a terminal of a few rows): a command that would touch
// them fails, instead of touching nothing.
TEST_F(ScriptRunnerTest, ACommandOnAViewOffTheScreenFailsWithoutTouchingAnything)
{
    // The screen is 375 by 667. The entry lies wholly below it; the slider reaches from y 660 to
    // 690, so its upper edge is visible but its middle, at 675, is not; the button ends at x -100.
    // They follow the page's own views, which makes them entry[3], slider[1] and button[1].
    TestView& below = scene.root().add(view(ViewKind::Other, {{0, 640}, {375, 200}}));
    below.add(view(ViewKind::Entry, {{20, 700}, {335, 40}}));
    below.add(view(ViewKind::Slider, {{20, 660}, {335, 30}}));
    below.add(view(ViewKind::Button, {{-200, 645}, {100, 10}}, "Left of the screen"));
    const std::pair<const char*, const char*> cases[] = {
        {"type entry[3] \"x\"", "s:1: type: entry[3] is not on screen"},
        {"slide slider[1] 1", "s:1: slide: slider[1] is not on screen"},
        {"tap button[1]", "s:1: tap: button[1] is not on screen"},
    };
    for (const auto& [script, error] : cases) {
        SCOPED_TRACE(script);
        // The scene is the same for the three cases, so without this the Terminate of the case
        // before would still be in the list.
        scene.clearEvents();
        run(script);
        EXPECT_EQ(errors, std::string(error) + "\n");
        EXPECT_EQ(exitStatus, 1);
        EXPECT_EQ(scene.events(), Strings{"lifecycle Terminate"});
    }
}

TEST_F(ScriptRunnerTest, ADumpThatCannotBeWrittenIsAFailedCommand)
{
    // The message ends in the system's text for errno, so the runner has to read it before another
    // call changes it. ENOSPC gives "No space left on device".
    const auto full = [](std::string_view) {
        errno = ENOSPC;
        return false;
    };
    // Built by hand because run() passes an output that succeeds. The rest follows the same order
    // as run(): watchdog, start, capture, loop.
    ScriptRunner runner(
        Script::parse("dump\nresign", "s"), scene, display, [this](int status) { exitStatus = status; },
        full);
    TestSupport::Watchdog watchdog;
    runner.start();
    testing::internal::CaptureStderr();
    Platform::RunLoop::main().run();
    errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "s:1: dump: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(exitStatus, 1);
    // The resign after the dump is missing here, so a failed write stops the script like a failed
    // expectation does.
    EXPECT_EQ(scene.events(), Strings{"lifecycle Terminate"});
}

TEST_F(ScriptRunnerTest, DumpPrintsTheCountedViewsThenTheAlertsFrontFirst)
{
    run("dump\ntap button[0]\ndump");
    EXPECT_EQ(exitStatus, 0) << errors;
    // The tap changes nothing on the page itself, so the second dump repeats the same text and
    // then adds the line of the alert.
    const std::string& page = TestSupport::firstPageDump;
    EXPECT_EQ(output,
              page + page + "alert title=\"Alert\" message=\"You tapped Show alert.\" cancel=\"OK\"\n");
}

TEST_F(ScriptRunnerTest, DumpEscapesStringsAndWritesShortestNumbers)
{
    // The quote, the newline and the backslash come out escaped, while ü is printable and stays as
    // it is.
    label->text_ = "a \"quoted\"\nline \\ ü";
    slider->minimum_ = -0.5;
    slider->maximum_ = 2.5;
    // 0.1 has no exact binary form; the dump must print the shortest digits that mean the same
    // double, not a long expansion.
    slider->value_ = 0.1;
    // Alerts are dumped in the order in which they were added, "T" before "Second", and after the
    // views.
    scene.addAlert("T", "waiting", "Cancel");
    scene.addAlert("Second", "", "OK");
    run("dump");
    EXPECT_EQ(output, "window 375x667\n"
                      "  entry[0] text=\"\" placeholder=\"First\"\n"
                      "  entry[1] text=\"\" placeholder=\"Second\"\n"
                      "  entry[2] text=\"\" placeholder=\"Third\"\n"
                      "  label[0] text=\"a \\\"quoted\\\"\\nline \\\\ ü\"\n"
                      "  slider[0] value=0.1 min=-0.5 max=2.5\n"
                      "  button[0] text=\"Show alert\"\n"
                      "alert title=\"T\" message=\"waiting\" cancel=\"Cancel\"\n"
                      "alert title=\"Second\" message=\"\" cancel=\"OK\"\n");
}

TEST_F(ScriptRunnerTest, WithoutAWindowNoViewIsFound)
{
    scene.removeRoot();
    run("dump\ntap button[0]");
    EXPECT_EQ(output, "no window\n");
    EXPECT_EQ(errors, "s:2: no button[0]\n");
}

TEST_F(ScriptRunnerTest, NothingRunsAfterStop)
{
    ScriptRunner runner(
        Script::parse("tap button[0]", "s"), scene, display, [](int) {}, into());
    TestSupport::Watchdog watchdog;
    runner.start();
    // The loop has not turned yet at this point. The events stay empty only if start() runs no
    // command itself and the work it left for the loop is dropped.
    runner.stop();
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(scene.events().empty());
    // Being stopped is not the same as having finished: isFinished() stays false when the script
    // was cut short.
    EXPECT_FALSE(runner.isFinished());
}

// Input from outside the script, as a person (or xdotool) gives it while the script waits: it
// arrives on another thread, long after the loop has gone idle from the command before.
struct WaitCase
{
    std::string name;
    std::string script;
    // Runs on the main run loop, not on the thread that posts it, so it may change the scene and
    // the label directly.
    std::function<void(RecordingScene& scene, TestView& label)> change;
};

// gtest finds PrintTo through the namespace of its argument, so it has to stay in the same one as
// WaitCase.
void PrintTo(const WaitCase& c, std::ostream* os)
{
    *os << c.name;
}

class WaitingExpectation : public ScriptRunnerTest, public testing::WithParamInterface<WaitCase>
{
};

TEST_P(WaitingExpectation, HoldsOnceInputFromOutsideHasArrived)
{
    using namespace std::chrono_literals;
    // Taken before the thread starts, so the time measured at the end includes its whole sleep.
    const auto started = std::chrono::steady_clock::now();
    // The thread itself only sleeps and posts; the views are changed on the main loop, where the
    // runner reads them. Sleeping for three recheck intervals leaves time for the expectation to
    // be found unmet before the change arrives.
    std::thread outside([this] {
        std::this_thread::sleep_for(3 * ScriptRunner::recheckInterval);
        Platform::RunLoop::main().post([this] { GetParam().change(scene, *label); });
    });
    run(GetParam().script + "\ndump");
    // The thread uses this fixture and must be joined before it is destroyed. An assertion that
    // fails inside run() returns to this point, so the join still happens.
    outside.join();
    EXPECT_EQ(exitStatus, 0) << errors;
    EXPECT_EQ(errors, "");
    // A shorter time would mean that the expectation passed before the change was made.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 3 * ScriptRunner::recheckInterval);
    // The command after the expectation ran, once.
    const std::string dumped = output;
    EXPECT_TRUE(dumped.starts_with("window ")) << dumped;
    // The search starts at 1 to step over the match at the very beginning; a second dump would put
    // another "window " further on.
    EXPECT_EQ(dumped.find("window ", 1), std::string::npos) << dumped;
}

// The 5 seconds are only an upper limit: the wait ends once the change has been seen. The lambdas
// use the same touch and text calls as real input where the page allows it, and only the label is
// set directly.
INSTANTIATE_TEST_SUITE_P(
    ScriptRunner, WaitingExpectation,
    testing::Values(WaitCase{"Label", "expect label[0] \"0.50\" within 5",
                             [](RecordingScene&, TestView& label) { label.text_ = "0.50"; }},
                    WaitCase{"Entry", "expect entry[0] \"ab\" within 5",
                             [](RecordingScene& scene, TestView&) {
                                 // The touch on the centre of entry[0] gives it the focus, without
                                 // which the text would have no entry to go to.
                                 scene.touchBegan({187.5, 60});
                                 scene.touchEnded({187.5, 60});
                                 scene.textInput("ab");
                             }},
                    WaitCase{"Alert", "expect alert \"Alert\" \"You tapped Show alert.\" \"OK\" within 5",
                             [](RecordingScene& scene, TestView&) {
                                 // The alert comes some turns of the loop after this touch, so the
                                 // expectation has to go on waiting after the input has arrived.
                                 scene.touchBegan({70, 320});
                                 scene.touchEnded({70, 320});
                             }},
                    WaitCase{"NoAlert",
                             "tap button[0]\nexpect alert \"Alert\" \"You tapped Show alert.\" \"OK\"\n"
                             "expect no-alert within 5",
                             [](RecordingScene& scene, TestView&) {
                                 // The script first expects the alert and only then its absence;
                                 // otherwise "no-alert" could hold before the alert had appeared.
                                 scene.touchBegan(RecordingScene::cancelFrame.center());
                                 scene.touchEnded(RecordingScene::cancelFrame.center());
                             }}),
    [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST_F(ScriptRunnerTest, AnExpectationThatAlreadyHoldsDoesNotWait)
{
    // If both expectations waited, the test would take 120 seconds. The limit of 5 leaves room for
    // a slow machine and still tells the two apart.
    const auto started = std::chrono::steady_clock::now();
    run("expect label[0] \"0.00\" within 60\nexpect no-alert within 60");
    EXPECT_EQ(exitStatus, 0) << errors;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(ScriptRunnerTest, StopEndsAWaitingExpectation)
{
    ScriptRunner runner(
        Script::parse("expect label[0] \"0.50\" within 60\ntap button[0]", "s"), scene, display, [](int) {},
        into());
    runner.start();
    // Returns although the expectation is still waiting: time that has yet to pass does not keep
    // the loop busy.
    Platform::RunLoop::main().runUntilIdle();
    runner.stop();
    // The text now matches, so a recheck left over after stop() would let the script go on to the
    // tap and show up in the events. The sleep makes sure that such a recheck would be due.
    label->text_ = "0.50";
    std::this_thread::sleep_for(3 * ScriptRunner::recheckInterval);
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(scene.events().empty());
    EXPECT_FALSE(runner.isFinished());
}

namespace {

// What a report case must hold, without its time, which differs from run to run.
struct ReportedCase
{
    std::size_t line;
    std::string what;
    ScriptReport::Outcome outcome;
    std::string message;
};

struct ReportCase
{
    std::string name;
    std::string script;
    std::vector<ReportedCase> cases;
};

} // namespace

// A case for each expectation, named by its line, and one for a command that failed; what the app
// ended before is skipped.
TEST_F(ScriptRunnerTest, TheReportHoldsEachExpectationsOutcome)
{
    using Outcome = ScriptReport::Outcome;
    const std::string skipped = "not run: the app ended before this line";
    const ReportCase cases[] = {
        {"a run that passes",
         "expect label[0] \"0.00\"\ntap button[0]\nexpect alert \"Alert\" \"You tapped Show alert.\" \"OK\" "
         "within 20\ndismiss\nexpect selection entry[0] \"\"\nexpect no-alert\n",
         {{1, "expect label[0]", Outcome::Passed, ""},
          {3, "expect alert", Outcome::Passed, ""},
          {5, "expect selection entry[0]", Outcome::Passed, ""},
          {6, "expect no-alert", Outcome::Passed, ""}}},
        {"a failed expectation",
         "# first\nexpect label[0] \"1\"\ntap button[0]\nexpect focus none\n",
         {{2, "expect label[0]", Outcome::Failed, "s:2: expected label[0] \"1\", got \"0.00\""},
          {4, "expect focus", Outcome::Skipped, skipped}}},
        {"a failed command",
         "expect no-alert\ntap button[3]\nexpect clipboard \"\"\n",
         {{1, "expect no-alert", Outcome::Passed, ""},
          {2, "tap button[3]", Outcome::Failed, "s:2: no button[3]"},
          {3, "expect clipboard", Outcome::Skipped, skipped}}},
        {"an expectation whose time ran out",
         "expect entry[1] \"x\" within 0.05\n",
         {{1, "expect entry[1]", Outcome::Failed, "s:1: expected entry[1] \"x\", got \"\" (waited 0.05 s)"}}},
        {"no expectation", "tap button[0]\n", {}},
    };
    // The scene is shared by these runs, so their order matters: "a failed command" begins by
    // expecting no alert, and the one script that leaves an alert open is the last.
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptReport report("s");
        run(c.script, &report);
        // The loop below indexes both lists, so a difference in length has to end the test here.
        ASSERT_EQ(report.cases().size(), c.cases.size());
        for (std::size_t i = 0; i < c.cases.size(); ++i) {
            const ScriptReport::Case& got = report.cases()[i];
            EXPECT_EQ(got.line, c.cases[i].line);
            EXPECT_EQ(got.what, c.cases[i].what);
            EXPECT_EQ(got.outcome, c.cases[i].outcome) << got.what;
            EXPECT_EQ(got.message, c.cases[i].message);
            EXPECT_GE(got.seconds, 0);
        }
    }
}

// A signal ends the app while an expectation waits: it and the rest are skipped, and a second stop
// adds nothing.
TEST_F(ScriptRunnerTest, StoppedTheReportSkipsWhatWasNotRun)
{
    ScriptReport report("s");
    ScriptRunner runner(
        Script::parse("expect label[0] \"0.00\"\nexpect label[0] \"0.50\" within 60\nexpect no-alert", "s"),
        scene, display, [](int) {}, into());
    // The report is declared before the runner and so outlives it.
    runner.setReport(&report);
    runner.start();
    Platform::RunLoop::main().runUntilIdle();
    runner.stop();
    runner.stop();
    ASSERT_EQ(report.cases().size(), 3u);
    EXPECT_EQ(report.cases()[0].outcome, ScriptReport::Outcome::Passed);
    for (std::size_t i : {1, 2}) {
        EXPECT_EQ(report.cases()[i].line, i + 1);
        EXPECT_EQ(report.cases()[i].outcome, ScriptReport::Outcome::Skipped);
    }
}

TEST(ScriptRunner, AFailedExpectationsScreenshotGoesBesideTheScript)
{
    // Only the last extension is replaced: "c.d.script" keeps "c.d", and the dot in the folder
    // "a.b" does not count. A name that merely begins with a dot has no extension, so ".hidden" is
    // kept whole. The line number keeps the pictures of different expectations apart.
    const std::tuple<std::string, std::size_t, std::string> cases[] = {
        {"tests/session.script", 7, "tests/session.line-7.png"},
        {"session", 3, "session.line-3.png"},
        {"a.b/c.d.script", 12, "a.b/c.d.line-12.png"},
        {"/abs/.hidden", 1, "/abs/.hidden.line-1.png"},
    };
    for (const auto& [script, line, path] : cases) {
        EXPECT_EQ(ScriptRunner::failureScreenshotPath(script, line), path) << script;
    }
}
