/*
 * Takes a launched application through its lifecycle and checks the messages its delegate gets,
 * the state it ends in, and what a window scene accepts and draws meanwhile. UIApplication::handle
 * takes a request and makes as many steps as it needs, or none where it doesn't apply; the
 * single-step methods throw from a wrong state instead. The delegate's record is read through
 * RecordingDelegate::current(). In the last two tests a WindowScene stands in front and passes its
 * lifecycle requests on to the application through a callback.
 */
#include "ApplicationFixture.h"
#include "RecordingCanvas.h"
#include "support/TestDisplay.h"
#include "support/Watchdog.h"
#include "uikit/UIButton.h"
#include "uikit/UITextField.h"
#include "uikit/UIWindow.h"
#include "uikit/WindowScene.h"

#include "core/InvalidOperationError.h"
#include "core/RunLoop.h"
#include "objc/ClassBuilder.h"

#include <functional>
#include <gmock/gmock.h>

namespace UIKitTest {
namespace {

using Request = Device::LifecycleRequest;
using State = UIKit::UIApplication::State;
using testing::ElementsAreArray;
using testing::HasSubstr;

// The messages are those after launch only; the launch messages have a test of their own.
struct Sequence
{
    const char* name;
    std::vector<Request> requests;
    std::vector<std::string> messages;
    State finalState;
};

void PrintTo(const Sequence& sequence, std::ostream* out)
{
    *out << sequence.name;
}

// One request can cross several states. EnterBackground from Active resigns first, and Terminate
// from Active goes through both Inactive and Background, while from Background it adds only the
// last message. EnterForeground from Background goes on to Active, but from Inactive it does
// nothing, since there is no background to leave.
const Sequence sequences[] = {
    {"Resign", {Request::ResignActive}, {WillResign}, State::Inactive},
    // Resigning without going to the background comes back without a foreground message.
    {"ResignThenActivate",
     {Request::ResignActive, Request::BecomeActive},
     {WillResign, DidBecomeActive},
     State::Active},
    {"ResignTwice", {Request::ResignActive, Request::ResignActive}, {WillResign}, State::Inactive},
    {"Background", {Request::EnterBackground}, {WillResign, DidEnterBackground}, State::Background},
    {"BackgroundTwice",
     {Request::EnterBackground, Request::EnterBackground},
     {WillResign, DidEnterBackground},
     State::Background},
    {"BackgroundAfterResign",
     {Request::ResignActive, Request::EnterBackground},
     {WillResign, DidEnterBackground},
     State::Background},
    {"BackgroundThenForeground",
     {Request::EnterBackground, Request::EnterForeground},
     {WillResign, DidEnterBackground, WillEnterForeground, DidBecomeActive},
     State::Active},
    {"BackgroundThenActivate",
     {Request::EnterBackground, Request::BecomeActive},
     {WillResign, DidEnterBackground, WillEnterForeground, DidBecomeActive},
     State::Active},
    {"ResignInTheBackground",
     {Request::EnterBackground, Request::ResignActive},
     {WillResign, DidEnterBackground},
     State::Background},
    {"ForegroundWhileActive", {Request::EnterForeground}, {}, State::Active},
    {"ForegroundWhileInactive",
     {Request::ResignActive, Request::EnterForeground},
     {WillResign},
     State::Inactive},
    {"ActivateWhileActive", {Request::BecomeActive}, {}, State::Active},
    {"TerminateWhileActive",
     {Request::Terminate},
     {WillResign, DidEnterBackground, WillTerminate},
     State::NotRunning},
    {"TerminateWhileInactive",
     {Request::ResignActive, Request::Terminate},
     {WillResign, DidEnterBackground, WillTerminate},
     State::NotRunning},
    {"TerminateInTheBackground",
     {Request::EnterBackground, Request::Terminate},
     {WillResign, DidEnterBackground, WillTerminate},
     State::NotRunning},
    {"NothingAfterTermination",
     {Request::Terminate, Request::BecomeActive, Request::Terminate},
     {WillResign, DidEnterBackground, WillTerminate},
     State::NotRunning},
};

class LifecycleSequence : public ApplicationFixture, public testing::WithParamInterface<Sequence>
{
};

TEST_P(LifecycleSequence, SendsExactlyTheseMessages)
{
    UIKit::UIApplication* application = launch();
    for (Request request : GetParam().requests) {
        application->handle(request);
    }
    const RecordingDelegate& delegate = RecordingDelegate::current();
    // Matches order and count, so a message too many fails as well, and an empty list means that
    // none may be sent.
    EXPECT_THAT(delegate.messagesAfterLaunch(), ElementsAreArray(GetParam().messages));
    EXPECT_EQ(application->state(), GetParam().finalState);
    EXPECT_TRUE(delegate.sawOnlyTheSharedApplication());
}

INSTANTIATE_TEST_SUITE_P(Requests, LifecycleSequence, testing::ValuesIn(sequences),
                         [](const auto& info) { return std::string(info.param.name); });

class Lifecycle : public ApplicationFixture
{
};

TEST_F(Lifecycle, LaunchSendsTheLaunchMessagesThenBecomesActive)
{
    UIKit::UIApplication* application = launch();
    EXPECT_THAT(RecordingDelegate::current().messages(),
                ElementsAreArray({WillFinish, DidFinish, DidBecomeActive}));
    EXPECT_EQ(application->state(), State::Active);
}

TEST_F(Lifecycle, DelegateIsSentOnlyWhatItRespondsTo)
{
    UIKit::UIApplication* application = launch(RecordingDelegate::quietClass());
    application->handle(Request::EnterBackground);
    application->handle(Request::EnterForeground);
    application->handle(Request::Terminate);
    // Launching records only DidFinish. Going to the background gives the first WillResign; the
    // return to the foreground makes the app active again, so terminating resigns a second time.
    // The steps whose messages this delegate lacks still happen, as the final state shows.
    EXPECT_THAT(RecordingDelegate::current().messages(),
                ElementsAreArray({DidFinish, WillResign, WillResign}));
    EXPECT_EQ(application->state(), State::NotRunning);
}

// Each single step, from each running state: only the one that starts there is allowed.
TEST_F(Lifecycle, SingleStepsRefuseImpossibleTransitions)
{
    struct Step
    {
        const char* name;
        void (UIKit::UIApplication::*run)();
        State from;
    };
    // Pairs each step with the one state it may start from. Over the three states that makes
    // twelve combinations, of which four are allowed: one from Active, two from Inactive and one
    // from Background.
    const Step steps[] = {
        {"becomeActive", &UIKit::UIApplication::becomeActive, State::Inactive},
        {"resignActive", &UIKit::UIApplication::resignActive, State::Active},
        {"enterBackground", &UIKit::UIApplication::enterBackground, State::Inactive},
        {"enterForeground", &UIKit::UIApplication::enterForeground, State::Background},
    };
    // The requests that lead to each state from Active, where a launch ends.
    const std::pair<State, std::vector<Request>> states[] = {
        {State::Active, {}},
        {State::Inactive, {Request::ResignActive}},
        {State::Background, {Request::EnterBackground}},
    };
    for (const auto& [state, reach] : states) {
        for (const auto& step : steps) {
            // A new application for every combination, so that no step starts from what the one
            // before left. It works only because each is terminated at the end of the loop body; a
            // launch while one is running is refused.
            UIKit::UIApplication* application = launch();
            for (Request request : reach) {
                application->handle(request);
            }
            // Counted after the state is reached, so that the launch and the way there aren't part
            // of the comparison. An allowed step adds exactly one message.
            std::size_t sent = RecordingDelegate::current().messages().size();
            if (step.from == state) {
                EXPECT_NO_THROW((application->*step.run)()) << step.name;
                EXPECT_EQ(RecordingDelegate::current().messages().size(), sent + 1) << step.name;
            } else {
                EXPECT_THROW((application->*step.run)(), Platform::InvalidOperationError)
                    << step.name << " from " << UIKit::UIApplication::stateName(state);
                // A refused step must leave no trace: the state is the same and the delegate has
                // heard nothing.
                EXPECT_EQ(application->state(), state) << step.name;
                EXPECT_EQ(RecordingDelegate::current().messages().size(), sent) << step.name;
            }
            application->terminate();
        }
    }
}

TEST_F(Lifecycle, TerminatingATerminatedApplicationIsRefused)
{
    UIKit::UIApplication* application = launch();
    application->terminate();
    // The direct call throws here, whereas the same request given to handle after termination is
    // ignored, as the NothingAfterTermination sequence shows.
    EXPECT_THROW(application->terminate(), Platform::InvalidOperationError);
    EXPECT_THROW(application->becomeActive(), Platform::InvalidOperationError);
}

TEST_F(Lifecycle, StepRequestedWhileTheDelegateHandlesOneIsRefused)
{
    // Static for the sake of repeated runs: the class name is registered once per process. The
    // method asks for another step from inside the message about the current one.
    static const ObjC::Class& impatient =
        ObjC::ClassBuilder("TestImpatientDelegate", &Foundation::NSObject::platformClass())
            .method("applicationDidEnterBackground:",
                    [](ObjC::id, ObjC::id) { UIKit::UIApplication::shared()->handle(Request::BecomeActive); })
            .registerClass();
    UIKit::UIApplication* application = launch(impatient);
    try {
        application->handle(Request::EnterBackground);
        FAIL() << "no error";
    } catch (const Platform::InvalidOperationError& error) {
        // The error thrown inside the delegate's method comes out of the outer handle call, and
        // its text names the message that was being handled.
        EXPECT_THAT(error.what(), HasSubstr("while the delegate handles applicationDidEnterBackground:"));
    }
    // The step into the background stands, although its message ended in an error.
    EXPECT_EQ(application->state(), State::Background);
}

TEST_F(Lifecycle, TerminationStopsTheMainRunLoop)
{
    TestSupport::Watchdog watchdog;
    UIKit::UIApplication* application = launch();
    // Posted before run, so that the termination happens inside the loop. If it didn't stop the
    // loop, run would not return and the checks below would never be reached.
    Platform::RunLoop::main().post([application] { application->handle(Request::Terminate); });
    Platform::RunLoop::main().run();
    EXPECT_THAT(RecordingDelegate::current().messagesAfterLaunch(),
                ElementsAreArray({WillResign, DidEnterBackground, WillTerminate}));
    EXPECT_EQ(application->state(), State::NotRunning);
}

// As on a device, only an active app takes input: in the background or inactive after resigning,
// the scene drops touches, text and keys, and a touch going on is cancelled.
TEST_F(Lifecycle, OnlyAnActiveAppTakesInput)
{
    // Declared first and so destroyed last, after the window and the scene.
    TestSupport::TestDisplay display;
    UIKit::UIApplication* application = launch();
    UIKit::UIWindow window;
    auto& button = window.addSubview(std::make_unique<UIKit::UIButton>(Device::Rect{{20, 40}, {335, 44}}));
    int presses = 0;
    button.addAction(UIKit::UIControlEvent::TouchUpInside, [&](auto&) { ++presses; });
    window.makeKeyAndVisible();
    // The callback ties the two together: a request given to the scene reaches the application, so
    // both leave and regain the active state.
    UIKit::WindowScene scene([application](Request request) { application->handle(request); });
    const Device::Point centre = button.frameOnScreen().center();
    auto tap = [&] {
        scene.touchBegan(centre);
        scene.touchEnded(centre);
    };

    // Each pass of the loop needs a touch already down, so that there is one to cancel. This one
    // serves the first pass, and the one at the end of the body serves the next.
    scene.touchBegan(centre);
    EXPECT_TRUE(button.isHighlighted());
    for (Request away : {Request::ResignActive, Request::EnterBackground}) {
        scene.lifecycle(away);
        EXPECT_FALSE(scene.isActive());
        EXPECT_FALSE(button.isHighlighted()) << "the touch going on is cancelled";
        // The end of the cancelled touch, on the button itself. It must not count as a press.
        scene.touchEnded(centre);
        tap();
        // Gives the keys below a target. Without the focus on the button, zero presses would prove
        // nothing about the scene dropping them.
        button.becomeFirstResponder();
        scene.keyPressed(Device::Key::Return);
        scene.textInput(" ");
        EXPECT_EQ(presses, 0);
        scene.lifecycle(Request::BecomeActive);
        EXPECT_TRUE(scene.isActive());
        tap();
        scene.keyPressed(Device::Key::Return);
        // One press from the tap and one from Return, which reaches the button because it kept the
        // focus while the app was away.
        EXPECT_EQ(presses, 2);
        presses = 0;
        scene.touchBegan(centre);
    }
    // Lets work posted to the main loop run while the window and the display still exist.
    Platform::RunLoop::main().runUntilIdle();
}

// With another window focused the entry keeps the focus, but shows neither its caret nor the ring,
// so that a person can tell that their keys go elsewhere; both come back on activation.
TEST_F(Lifecycle, AnInactiveAppDrawsNoCaretAndNoFocusRing)
{
    TestSupport::TestDisplay display;
    UIKit::UIApplication* application = launch();
    UIKit::UIWindow window;
    auto& field = window.addSubview(std::make_unique<UIKit::UITextField>(Device::Rect{{20, 40}, {335, 34}}));
    window.makeKeyAndVisible();
    UIKit::WindowScene scene([application](Request request) { application->handle(request); });
    ASSERT_TRUE(field.becomeFirstResponder());
    const Device::Rect frame = field.frameOnScreen();
    // The caret is the one plain fill inside the field (its background is rounded); the ring is
    // drawn around it.
    auto drawn = [&] {
        // A new canvas for each drawing, so that the calls of an earlier one can't be counted.
        RecordingCanvas canvas;
        scene.draw(canvas);
        const auto fills = canvas.of("fillRect");
        // Goes by the centre of each fill: a larger area painted behind the field counts only if
        // its middle falls within the field's frame.
        const bool caret = std::any_of(fills.begin(), fills.end(),
                                       [&](const auto& call) { return frame.contains(call.rect.center()); });
        return std::pair{caret, !canvas.of("drawFocusRing").empty()};
    };
    // Shows that both can be detected at all; without this, finding neither in the loop would mean
    // little.
    EXPECT_EQ(drawn(), std::pair(true, true));
    for (Request away : {Request::ResignActive, Request::EnterBackground}) {
        scene.lifecycle(away);
        EXPECT_EQ(drawn(), std::pair(false, false)) << "after " << static_cast<int>(away);
        // Because the focus stays, the caret and the ring return on activation without another
        // call to becomeFirstResponder.
        EXPECT_TRUE(field.isFocused()) << "the focus itself stays";
        scene.lifecycle(Request::BecomeActive);
        EXPECT_EQ(drawn(), std::pair(true, true)) << "back from " << static_cast<int>(away);
    }
    Platform::RunLoop::main().runUntilIdle();
}

} // namespace
} // namespace UIKitTest
