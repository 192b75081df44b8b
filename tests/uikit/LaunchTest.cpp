/*
 * Launches the application object with various class names and options, and checks which objects
 * result, what the delegate receives and how a bad launch is reported. Successful launches are
 * read back through the shared application and RecordingDelegate::current(); the refused ones run
 * from a table that pairs the arguments with part of the expected error text. A launch is refused
 * while an application is running, so a second one needs the first to be terminated.
 */
#include "ApplicationFixture.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "foundation/NSString.h"
#include "objc/ClassBuilder.h"
#include "objc/Send.h"

#include <gmock/gmock.h>

namespace UIKitTest {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Launch : public ApplicationFixture
{
};

TEST_F(Launch, CreatesTheStandardApplicationWithoutAPrincipalClass)
{
    UIKit::UIApplication* application = launch();
    EXPECT_EQ(UIKit::UIApplication::shared(), application);
    EXPECT_EQ(application->handle()->isa().name(), "UIApplication");
    // Compared by address as well as by name, since a name alone doesn't show that it is the same
    // class object.
    EXPECT_EQ(&application->handle()->isa(), &UIKit::UIApplication::platformClass());
}

TEST_F(Launch, CreatesTheApplicationFromAPrincipalClass)
{
    // Static, so that the class is registered once per process even when the test is repeated in
    // the same run.
    static const ObjC::Class& custom =
        ObjC::ClassBuilder("TestCustomApplication", &UIKit::UIApplication::platformClass()).registerClass();
    UIKit::UIApplication* application = UIKit::UIApplication::launch(
        custom.name().c_str(), RecordingDelegate::platformClass().name().c_str(), ObjC::nil);
    EXPECT_EQ(&application->handle()->isa(), &custom);
}

TEST_F(Launch, CreatesTheDelegateFromItsClassName)
{
    UIKit::UIApplication* application = launch();
    ObjC::id delegate = application->delegate();
    ASSERT_NE(delegate, ObjC::nil);
    EXPECT_EQ(&delegate->isa(), &RecordingDelegate::platformClass());
    EXPECT_EQ(ObjC::peerAs<RecordingDelegate>(delegate)->handle(), delegate);
    // The getter sent as a message must give the same object as the C++ accessor.
    EXPECT_EQ(ObjC::send<ObjC::id>(application->handle(), "delegate"), delegate);
}

TEST_F(Launch, OrdinaryLaunchPassesNilOptions)
{
    launch();
    // One entry for each of the two launch messages.
    EXPECT_THAT(RecordingDelegate::current().launchOptions(), ElementsAre(ObjC::nil, ObjC::nil));
    EXPECT_TRUE(RecordingDelegate::current().sawOnlyTheSharedApplication());
}

TEST_F(Launch, PassesTheOptionsUnchanged)
{
    // Both objects are owned by this test and released at its end, after the last look at the
    // options. The matcher compares pointers, so an equal copy of the dictionary would fail.
    ObjC::id url = Foundation::NSString::newWithString("tavrel://page/one");
    ObjC::id options = Foundation::NSDictionary::newWithEntries({{"UIApplicationLaunchOptionsURLKey", url}});
    launch(RecordingDelegate::platformClass(), options);
    EXPECT_THAT(RecordingDelegate::current().launchOptions(), ElementsAre(options, options));
    EXPECT_EQ(ObjC::peerAs<Foundation::NSDictionary>(options)->count(), 1u);
    options->release();
    url->release();
}

TEST_F(Launch, RefusesASecondLaunchWhileRunning)
{
    launch();
    EXPECT_THROW(launch(), Platform::InvalidOperationError);
}

TEST_F(Launch, LaunchesAgainAfterTermination)
{
    launch()->terminate();
    UIKit::UIApplication* again = launch();
    EXPECT_EQ(UIKit::UIApplication::shared(), again);
    EXPECT_EQ(again->state(), UIKit::UIApplication::State::Active);
}

// The error is a part of the message, not the whole of it, so that text which varies can be left
// out.
struct RefusedLaunch
{
    const char* name;
    const char* principalClass;
    const char* delegateClass;
    std::string error;
};

void PrintTo(const RefusedLaunch& launch, std::ostream* out)
{
    *out << launch.name;
}

// Delegates whose init breaks the rule that it answers the instance it was sent to, and one whose
// launch message has another signature than the platform sends.
void registerFaultyDelegates()
{
    // Called before every case, but the initializer of a local static runs once, so the three
    // names are registered a single time.
    static bool registered = [] {
        ObjC::ClassBuilder("TestSubstitutingDelegate", &Foundation::NSObject::platformClass())
            .method("init",
                    [](ObjC::id self) {
                        // Made before self goes, so that it cannot take the same address.
                        ObjC::id other = ObjC::send<ObjC::id>(Foundation::NSObject::alloc(), "init");
                        // By convention init consumes the reference to its receiver, so an init
                        // that answers something else has to release self or it would leak.
                        self->release();
                        return other;
                    })
            .registerClass();
        ObjC::ClassBuilder("TestFailingDelegate", &Foundation::NSObject::platformClass())
            .method("init",
                    [](ObjC::id self) {
                        self->release();
                        return ObjC::nil;
                    })
            .registerClass();
        // Answers void where the platform expects a bool. The signatures in the expected error
        // leave out the receiver, which is why they show two arguments and this lambda three.
        ObjC::ClassBuilder("TestMistypedDelegate", &Foundation::NSObject::platformClass())
            .method("application:didFinishLaunchingWithOptions:", [](ObjC::id, ObjC::id, ObjC::id) {})
            .registerClass();
        return true;
    }();
    (void)registered;
}

// Takes the parameter through WithParamInterface because the fixture already brings the test base
// class; TestWithParam would add a second one.
class LaunchRefused : public ApplicationFixture, public testing::WithParamInterface<RefusedLaunch>
{
};

TEST_P(LaunchRefused, NamesWhatWasWrong)
{
    registerFaultyDelegates();
    // Caught by hand, since the message is compared and not just the type. The base error class
    // covers the different kinds that the cases throw.
    try {
        UIKit::UIApplication::launch(GetParam().principalClass, GetParam().delegateClass, ObjC::nil);
        FAIL() << "no error";
    } catch (const Platform::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().error));
    }
}

// The rows with a bad principal class also name a delegate whose init is faulty: the error must be
// about the principal class, so that one is checked first. The row for another object stops at
// "0x" because the address changes from run to run.
const RefusedLaunch refusedLaunches[] = {
    {"UnknownDelegateClass", nullptr, "TestNoSuchDelegate", "no class named \"TestNoSuchDelegate\""},
    {"NoDelegateClassName", nullptr, nullptr, "no delegate class name"},
    {"UnknownPrincipalClass", "TestNoSuchApplication", "TestSubstitutingDelegate",
     "no class named \"TestNoSuchApplication\""},
    {"PrincipalClassNotAnApplication", "NSObject", "TestSubstitutingDelegate",
     "the principal class \"NSObject\" is not a kind of UIApplication"},
    {"InitAnswersAnotherObject", nullptr, "TestSubstitutingDelegate",
     "-[TestSubstitutingDelegate init] answered <NSObject: 0x"},
    {"InitAnswersNil", nullptr, "TestFailingDelegate", "-[TestFailingDelegate init] answered nil"},
    {"MistypedLaunchMessage", nullptr, "TestMistypedDelegate",
     "-[TestMistypedDelegate application:didFinishLaunchingWithOptions:]: sent as bool (ObjC::Instance*, "
     "ObjC::Instance*), but implemented as void (ObjC::Instance*, ObjC::Instance*)"},
};

INSTANTIATE_TEST_SUITE_P(Faults, LaunchRefused, testing::ValuesIn(refusedLaunches),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the exact error type, which the table above doesn't, as it catches the base class.
TEST_F(Launch, MissingDelegateClassNameIsAMissingArgument)
{
    EXPECT_THROW(UIKit::UIApplication::launch(nullptr, "", ObjC::nil), Platform::MissingArgumentError);
}

} // namespace
} // namespace UIKitTest
