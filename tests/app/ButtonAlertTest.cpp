// The button's asynchronous handler: it returns while the alert is up, and its continuation
// finishes on the main run loop once the alert is dismissed.
#include "LaunchedApp.h"

#include "core/AsyncVoid.h"
#include "core/MissingArgumentError.h"
#include "forms/Button.h"
#include "forms/EventArgs.h"
#include "forms/FindByName.h"
#include "objc/Instance.h"
#include "uikit/UIAlertController.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

class ButtonAlert : public testing::Test
{
protected:
    Tavrel::PageOne& page() { return launched_.page(); }
    UIKit::UIWindow& window() { return launched_.window(); }
    Platform::Ptr<Forms::Button> button() { return Forms::FindByName<Forms::Button>(&page(), "alertButton"); }
    void click(Platform::Ptr<Platform::Object> sender) { page().OnButtonClicked(sender, Forms::EventArgs()); }
    std::string frontMessage()
    {
        return window().visibleAlert() ? window().visibleAlert()->message() : "<none>";
    }
    void dismiss()
    {
        window().dismissAlert();
        LaunchedApp::settle();
    }

    LaunchedApp launched_;
    std::size_t runningBefore_ = Platform::AsyncVoid::running();
};

TEST_F(ButtonAlert, ReturnsAtOnceAndFinishesOnlyWhenTheAlertIsDismissed)
{
    click(button());
    ASSERT_NE(window().visibleAlert(), nullptr);
    EXPECT_EQ(window().visibleAlert()->title(), "Alert");
    EXPECT_EQ(window().visibleAlert()->message(), "You tapped Show alert.");
    EXPECT_EQ(window().visibleAlert()->cancelTitle(), "OK");
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_ + 1) << "the continuation waits for the alert";

    LaunchedApp::settle();
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_ + 1) << "nothing but the dismissal resumes it";

    dismiss();
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_);
    EXPECT_EQ(window().visibleAlert(), nullptr);
}

TEST_F(ButtonAlert, AButtonWithoutCaptionGivesThePrefixThenTheSuffix)
{
    for (std::optional<std::string> caption :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        button()->SetText(caption);
        click(button());
        EXPECT_EQ(frontMessage(), "You tapped .");
        dismiss();
    }
}

TEST_F(ButtonAlert, TheCaptionIsReadOncePerClick)
{
    click(button());
    button()->SetText("Renamed");
    EXPECT_EQ(frontMessage(), "You tapped Show alert.");
    dismiss();
    click(button());
    EXPECT_EQ(frontMessage(), "You tapped Renamed.");
    dismiss();
}

TEST_F(ButtonAlert, TwoClicksWaitForTheirOwnAlerts)
{
    click(button());
    button()->SetText("Second");
    click(button());
    ASSERT_EQ(window().alerts().size(), 2U);
    EXPECT_EQ(frontMessage(), "You tapped Show alert.");
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_ + 2);

    dismiss();
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_ + 1);
    EXPECT_EQ(frontMessage(), "You tapped Second.");

    dismiss();
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_);
}

// A sender of a class made from Button is a button: the alert names its caption.
TEST_F(ButtonAlert, ASenderOfAButtonSubclassIsNamedByItsCaption)
{
    class RoundButton : public Forms::Button
    {
    };
    RoundButton round;
    round.SetText("Round");
    click(&round);
    EXPECT_EQ(frontMessage(), "You tapped Round.");
    dismiss();
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_);
}

// An alert dismissed, and its cancel action run, while it is being shown gives the handler a task
// that has already completed when it awaits it: the handler finishes inside the click, with nothing
// left waiting and nothing shown.
TEST_F(ButtonAlert, AnAlertDismissedAsItIsShownFinishesTheHandlerInsideTheClick)
{
    auto dismissing = std::make_shared<bool>(true);
    window().addFocusObserver([dismissing](UIKit::UIWindow& shown) {
        if (*dismissing && shown.visibleAlert() != nullptr) {
            *dismissing = false;
            shown.dismissAlert();
            LaunchedApp::settle();
        }
    });
    click(button());
    EXPECT_FALSE(*dismissing) << "the alert was shown";
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_);
    EXPECT_EQ(window().visibleAlert(), nullptr);
}

// A tap on the native button travels through hit-testing and the renderer to the handler.
TEST_F(ButtonAlert, ATapOnTheNativeButtonShowsTheAlert)
{
    window().layoutIfNeeded();
    const Device::ExposedView* native = nullptr;
    std::function<void(const Device::ExposedView&)> find = [&](const Device::ExposedView& view) {
        if (view.kind() == Device::ViewKind::Button) {
            native = &view;
        }
        for (std::size_t i = 0; i < view.subviewCount(); ++i) {
            find(view.subview(i));
        }
    };
    find(window());
    ASSERT_NE(native, nullptr);
    auto centre = native->frameOnScreen().center();
    window().sendTouchBegan(centre);
    window().sendTouchEnded(centre);
    LaunchedApp::settle();
    EXPECT_EQ(frontMessage(), "You tapped Show alert.");

    window().sendTouchBegan(centre);
    window().sendTouchEnded(centre);
    LaunchedApp::settle();
    EXPECT_EQ(window().alerts().size(), 1U) << "the alert swallows touches to the page";
    dismiss();
}

// A missing or empty cancel text is refused before anything is shown, on a page shown or not.
TEST_F(ButtonAlert, DisplayAlertRefusesAMissingOrEmptyCancelText)
{
    Tavrel::PageOne hidden;
    for (Forms::Page* target : {static_cast<Forms::Page*>(&page()), static_cast<Forms::Page*>(&hidden)}) {
        for (std::optional<std::string> cancel :
             {std::optional<std::string>(), std::optional<std::string>("")}) {
            EXPECT_THROW(target->DisplayAlert("Alert", "message", cancel), Platform::MissingArgumentError);
        }
    }
    EXPECT_EQ(window().visibleAlert(), nullptr);
}

// A page that is not shown presents nothing, and its alert's task never completes; the waiting
// continuation goes with the page.
TEST_F(ButtonAlert, APageOutsideTheWindowShowsNothing)
{
    {
        Tavrel::PageOne hidden;
        hidden.OnButtonClicked(Forms::FindByName<Forms::Button>(&hidden, "alertButton"), Forms::EventArgs());
        LaunchedApp::settle();
        EXPECT_EQ(window().visibleAlert(), nullptr);
        EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_ + 1);
    }
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_);
}

// Errors of the handler never reach the click's dispatch: the handler returns, and the error is
// raised afterwards from the main run loop, where it reaches the unhandled-error path.
class ButtonAlertDeathTest : public ButtonAlert
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ButtonAlertDeathTest, ASenderThatIsNotAButtonRaisesTheCastErrorFromTheRunLoop)
{
    EXPECT_EXIT(
        {
            click(page().readoutLabel);
            std::fputs("handler returned\n", stderr);
            LaunchedApp::settle();
        },
        testing::KilledBySignal(SIGABRT),
        "handler returned.*Unhandled error: Platform::CastError: cannot convert Forms::Label to "
        "Forms::Button");
}

TEST_F(ButtonAlertDeathTest, AMissingSenderRaisesTheNullReferenceErrorFromTheRunLoop)
{
    EXPECT_EXIT(
        {
            click(nullptr);
            std::fputs("handler returned\n", stderr);
            LaunchedApp::settle();
        },
        testing::KilledBySignal(SIGABRT),
        "handler returned.*Unhandled error: Platform::NullReferenceError: a missing Forms::Button");
}

// An alert that goes away without being dismissed (its window closed) fails its task; the
// continuation then re-raises that error on the run loop.
TEST_F(ButtonAlertDeathTest, AFailedAlertTaskIsReRaisedFromTheRunLoop)
{
    EXPECT_EXIT(
        {
            click(button());
            std::fputs("handler returned\n", stderr);
            launched_.application().delegate()->release(); // the delegate takes its window along
            LaunchedApp::settle();
        },
        testing::KilledBySignal(SIGABRT),
        "handler returned.*Unhandled error: Platform::InvalidOperationError: .*alert");
}

} // namespace
