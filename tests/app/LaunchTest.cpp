// The launch of the real app: the order of the kit's calls, what the platform receives, and the
// lifecycle hooks that each platform event reaches.
#include "LaunchedApp.h"
#include "PageMarkup.h"

#include "AppDelegate.h"
#include "Application.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "device/ExposedView.h"
#include "forms/Forms.h"
#include "forms/FormsApplicationDelegate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "objc/Class.h"
#include "objc/Send.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <optional>

namespace {

using Device::LifecycleRequest;

// Recurses depth first and adds each child's counts to its parent's. A view of kind Other is not
// counted itself but is still searched, so controls nested inside plain container views are found.
// For example, an Other view holding a Label and another Other view with two Entry views gives
// Label 1 and Entry 2, with no key for Other.
std::map<Device::ViewKind, int> countKinds(const Device::ExposedView& view)
{
    std::map<Device::ViewKind, int> counts;
    if (view.kind() != Device::ViewKind::Other) {
        ++counts[view.kind()];
    }
    for (std::size_t i = 0; i < view.subviewCount(); ++i) {
        for (auto [kind, count] : countKinds(view.subview(i))) {
            counts[kind] += count;
        }
    }
    return counts;
}

TEST(Launch, ShowsThePageInTheKeyWindowAndStartsOnceAtTheEnd)
{
    // The constructor sets the hook observer before it launches, so the OnStart raised during the
    // launch is already in hooks() when it returns.
    LaunchedApp launched;
    EXPECT_TRUE(Forms::IsInitialized());
    EXPECT_EQ(launched.application().platformClass().name(), "UIApplication");
    EXPECT_EQ(launched.application().handle()->isa().name(), "UIApplication");
    EXPECT_EQ(launched.application().delegate()->isa().name(), "AppDelegate");
    EXPECT_EQ(launched.application().state(), UIKit::UIApplication::State::Active);
    // The whole vector is compared, so a second OnStart or any further hook during the launch
    // fails here too.
    EXPECT_EQ(launched.hooks(), std::vector<std::string>{"OnStart"});

    auto& window = launched.window();
    EXPECT_TRUE(window.isKeyWindow());
    EXPECT_FALSE(window.isHidden());
    EXPECT_EQ(window.frame().size.width, 375);
    EXPECT_EQ(window.frame().size.height, 667);
    window.layoutIfNeeded();
    // Kept as a non-const map because the checks below use operator[]: a kind that is absent from
    // the tree reads as 0 and fails its comparison instead of throwing.
    auto kinds = countKinds(window);
    EXPECT_EQ(kinds[Device::ViewKind::Entry], 3);
    EXPECT_EQ(kinds[Device::ViewKind::Label], 1);
    EXPECT_EQ(kinds[Device::ViewKind::Slider], 1);
    EXPECT_EQ(kinds[Device::ViewKind::Button], 1);
}

// The delegate answers the platform with what the base answered, with or without options, and
// hands the base the options unchanged. The base answers true only once it has shown the page and
// started the application, so the answer comes after that work, never in place of it.
TEST(Launch, DidFinishLaunchingPassesTheOptionsOnAndAnswersTrue)
{
    // This test makes the delegate itself rather than through LaunchedApp's constructor, so it has
    // to register the class before Class::named can look it up below.
    LaunchedApp::registerClasses();
    Forms::Init();
    ObjC::id key = Foundation::NSString::newWithString("url");
    ObjC::id value = Foundation::NSString::newWithString("tavrel://open");
    ObjC::id options =
        Foundation::NSDictionary::newWithEntries({{"UIApplicationLaunchOptionsURLKey", value}});
    // Each round makes and releases its own delegate. The first covers a launch without options,
    // the second one with a single entry.
    for (ObjC::id given : {ObjC::nil, options}) {
        std::vector<std::string> hooks;
        Forms::Application::SetHookObserver([&hooks](std::string_view hook) { hooks.emplace_back(hook); });
        ObjC::id delegate = ObjC::send<ObjC::id>(ObjC::Class::named("AppDelegate").alloc(), "init");
        // The message goes to the Objective-C object, while Window and LaunchOptions are read from
        // its C++ peer. The cast gives null if the peer is of another type, which the assertion
        // stops before it is dereferenced.
        auto* base = dynamic_cast<Forms::FormsApplicationDelegate*>(delegate->peer());
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->Window(), nullptr);
        // Sent by selector, not called as a C++ method, so the registered class's own method is
        // what runs and what answers.
        bool answer =
            ObjC::send<bool>(delegate, "application:didFinishLaunchingWithOptions:", ObjC::nil, given);
        // The observer refers to this round's hooks, which die at the end of the loop body. Taking
        // it out before the release below also keeps teardown out of the recorded list.
        Forms::Application::SetHookObserver(nullptr);
        EXPECT_TRUE(answer);
        ASSERT_NE(base->Window(), nullptr);
        EXPECT_TRUE(base->Window()->isKeyWindow());
        EXPECT_EQ(hooks, std::vector<std::string>{"OnStart"});
        ObjC::id received = base->LaunchOptions() != nullptr ? base->LaunchOptions()->handle() : ObjC::nil;
        // Handles are compared, so the base must hold the very same dictionary, not an equal one;
        // in the first round both sides are nil. It is an assertion because the checks after it
        // dereference LaunchOptions, which this match proves non-null when options were given.
        ASSERT_EQ(received, given);
        if (given != ObjC::nil) {
            EXPECT_EQ(base->LaunchOptions()->count(), 1U);
            EXPECT_EQ(base->LaunchOptions()->objectForKey("UIApplicationLaunchOptionsURLKey"), value);
        }
        delegate->release(); // the app and its window go with the delegate
    }
    options->release();
    value->release();
    key->release();
}

// Without LoadApplication the base refuses to finish launching.
TEST(Launch, BaseFinishedLaunchingWithoutAnApplicationFails)
{
    Forms::Init();
    // The base class is instantiated directly, so no derived delegate gets the chance to load an
    // application first.
    ObjC::id delegate =
        ObjC::send<ObjC::id>(Forms::FormsApplicationDelegate::platformClass().alloc(), "init");
    // The error is expected to come out through the message send with its C++ type intact.
    EXPECT_THROW(
        ObjC::send<bool>(delegate, "application:didFinishLaunchingWithOptions:", ObjC::nil, ObjC::nil),
        Platform::InvalidOperationError);
    delegate->release();
}

// The using-declaration lets the tests call LoadApplication directly. Nothing is overridden, so
// they exercise the base's own behaviour.
class LoadingDelegate : public Forms::FormsApplicationDelegate
{
public:
    using FormsApplicationDelegate::LoadApplication;
};

// A null application is refused and loads nothing, so the launch cannot finish either.
TEST(Launch, LoadApplicationRefusesANullApplication)
{
    Forms::Init();
    LoadingDelegate delegate;
    EXPECT_THROW(delegate.LoadApplication(nullptr), Platform::MissingArgumentError);
    EXPECT_FALSE(delegate.LoadedApplication());
    EXPECT_THROW(delegate.FinishedLaunching(nullptr, nullptr), Platform::InvalidOperationError);
}

// Sleep and resume reach the application once the delegate has loaded it, and not before, even
// while it is already the current one.
TEST(Launch, SleepAndResumeReachTheApplicationOnlyOnceLoaded)
{
    Forms::Init();
    std::vector<std::string> hooks;
    Forms::Application::SetHookObserver([&hooks](std::string_view hook) { hooks.emplace_back(hook); });
    auto application = std::make_unique<Forms::Application>();
    LoadingDelegate delegate;
    // One full trip out and back, in the order the platform delivers it. It runs once before the
    // load and once after, so loading is the only difference between the two results.
    auto resignThenComeBack = [&delegate] {
        delegate.OnResignActivation(nullptr);
        delegate.DidEnterBackground(nullptr);
        delegate.WillEnterForeground(nullptr);
        delegate.OnActivated(nullptr);
    };
    resignThenComeBack();
    EXPECT_THAT(hooks, testing::IsEmpty());
    delegate.LoadApplication(std::move(application));
    resignThenComeBack();
    // Four callbacks give two hooks: one sleep for the way out and one resume for the way back.
    // The untouched list from the first trip means both come from the second.
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnSleep", "OnResume"}));
    Forms::Application::SetHookObserver(nullptr);
}

// A page that cannot be built fails the launch through the real head: main's Main, the platform's
// UIApplicationMain and the app's delegate, then the unhandled-error path reports it and aborts.
struct LaunchFailureCase
{
    std::optional<std::string> markup; // none: the page has no markup at all
    // A regular expression that the child's standard error has to match.
    std::string report;
};

TEST(LaunchDeathTest, APageThatCannotBeBuiltIsReportedAndAbortsThroughTheHead)
{
    // In this style googletest runs the test binary again for the child, so classes registered and
    // applications launched by earlier tests are not carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const LaunchFailureCase cases[] = {
        {std::nullopt, "Unhandled error: Platform::MarkupError: .*Tavrel::PageOne"},
        {PageMarkup::page(R"(<Button Text="Tap" Clicked="OnTap" />)"),
         "Unhandled error: Platform::MarkupError: PageOne.fixture.xaml:3:[0-9]+: no handler named \"OnTap\""},
    };
    for (const LaunchFailureCase& c : cases) {
        SCOPED_TRACE(c.report);
        // The block runs in the child process only, so its markup swap and launch leave this
        // process untouched. If Main returned, the child would not die by SIGABRT and the case
        // would fail.
        EXPECT_EXIT(
            {
                std::optional<PageMarkup> markup;
                if (c.markup) {
                    markup.emplace(*c.markup);
                } else {
                    // Not the same as leaving the optional empty, which would launch with the real
                    // markup: the default constructor is what removes it.
                    markup.emplace();
                }
                LaunchedApp::registerClasses();
                Tavrel::iOS::Application::Main({"TavreliOS", "-SimulatorDisplay", "headless"});
                std::fputs("launched\n", stderr);
            },
            testing::KilledBySignal(SIGABRT), c.report);
    }
}

// The registered class is exactly what the platform must find.
TEST(Launch, AppDelegateIsRegisteredWithItsTwoMethods)
{
    LaunchedApp::registerClasses();
    const auto& appDelegate = ObjC::Class::named("AppDelegate");
    ASSERT_NE(appDelegate.superclass(), nullptr);
    EXPECT_EQ(appDelegate.superclass()->name(), "FormsApplicationDelegate");
    ASSERT_NE(appDelegate.superclass()->superclass(), nullptr);
    EXPECT_EQ(appDelegate.superclass()->superclass()->name(), "NSObject");
    // An exact comparison: a selector added to the class itself or dropped from it fails here.
    EXPECT_EQ(appDelegate.ownSelectorNames(),
              (std::vector<std::string>{"application:didFinishLaunchingWithOptions:", "init"}));
    // This selector is not in the list above, so the class must inherit it.
    EXPECT_TRUE(appDelegate.instancesRespondToSelector("applicationWillResignActive:"));
}

struct LifecycleCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold no
    // spaces or punctuation.
    const char* name;
    std::vector<LifecycleRequest> requests;
    std::vector<std::string> hooks; // after OnStart
};

class Lifecycle : public testing::TestWithParam<LifecycleCase>
{
};

// Each row launches its own app and sends its requests in order. The comparison runs while the app
// is still up, so the Terminate sent by LaunchedApp's destructor cannot add to the list.
TEST_P(Lifecycle, ReachesTheHooksOfEachEvent)
{
    LaunchedApp launched;
    for (auto request : GetParam().requests) {
        launched.application().handle(request);
    }
    std::vector<std::string> expected{"OnStart"};
    expected.insert(expected.end(), GetParam().hooks.begin(), GetParam().hooks.end());
    EXPECT_EQ(launched.hooks(), expected);
}

// Together the rows fix the rule: leaving the active state sleeps once, only a return from the
// background resumes, and terminating sleeps only if the app is not asleep already. In
// TwiceAround, EnterBackground gives OnSleep, EnterForeground gives OnResume, ResignActive gives
// the second OnSleep, and BecomeActive gives nothing because no background came between.
INSTANTIATE_TEST_SUITE_P(
    RealAppDelegate, Lifecycle,
    testing::Values(LifecycleCase{"ResignOnlySleeps", {LifecycleRequest::ResignActive}, {"OnSleep"}},
                    LifecycleCase{"ResignThenActivateDoesNotResume",
                                  {LifecycleRequest::ResignActive, LifecycleRequest::BecomeActive},
                                  {"OnSleep"}},
                    LifecycleCase{"BackgroundSleepsOnce", {LifecycleRequest::EnterBackground}, {"OnSleep"}},
                    LifecycleCase{"ForegroundResumes",
                                  {LifecycleRequest::EnterBackground, LifecycleRequest::EnterForeground},
                                  {"OnSleep", "OnResume"}},
                    LifecycleCase{"ActivateFromBackgroundResumes",
                                  {LifecycleRequest::EnterBackground, LifecycleRequest::BecomeActive},
                                  {"OnSleep", "OnResume"}},
                    LifecycleCase{"TwiceAround",
                                  {LifecycleRequest::EnterBackground, LifecycleRequest::EnterForeground,
                                   LifecycleRequest::ResignActive, LifecycleRequest::BecomeActive},
                                  {"OnSleep", "OnResume", "OnSleep"}},
                    LifecycleCase{"TerminateFromActiveSleeps", {LifecycleRequest::Terminate}, {"OnSleep"}},
                    LifecycleCase{"TerminateFromBackgroundAddsNothing",
                                  {LifecycleRequest::EnterBackground, LifecycleRequest::Terminate},
                                  {"OnSleep"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
