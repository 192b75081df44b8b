#include "ApplicationFixture.h"
#include "support/Watchdog.h"

#include "core/RunLoop.h"
#include "uikit/TerminationSignals.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <unistd.h>

namespace UIKitTest {
namespace {

bool blocked(int signal)
{
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

TEST(TerminationSignals, BlocksTheSignalsWhileInPlace)
{
    ASSERT_FALSE(blocked(SIGTERM));
    {
        UIKit::TerminationSignals signals;
        EXPECT_TRUE(blocked(SIGINT));
        EXPECT_TRUE(blocked(SIGTERM));
        EXPECT_TRUE(blocked(SIGHUP));
    }
    EXPECT_FALSE(blocked(SIGTERM));
}

// Launches, has the process sent the signal from the run loop, and reports on standard error
// what the delegate received after the launch; exits 0 once the run loop has stopped.
[[noreturn]] void runUntilSignalled(int signal)
{
    // First, so that the watchdog's thread has the signals blocked too.
    UIKit::TerminationSignals signals;
    TestSupport::Watchdog watchdog;
    UIKit::UIApplication::launch(nullptr, RecordingDelegate::platformClass().name().c_str(), ObjC::nil);
    Platform::RunLoop::main().post([signal] { kill(getpid(), signal); });
    Platform::RunLoop::main().run();
    std::cerr << "after launch:";
    for (const auto& message : RecordingDelegate::current().messagesAfterLaunch()) {
        std::cerr << " " << message;
    }
    std::cerr << "; " << UIKit::UIApplication::stateName(UIKit::UIApplication::shared()->state())
              << std::endl;
    std::exit(0);
}

class TerminationSignal : public testing::TestWithParam<int>
{
};

TEST_P(TerminationSignal, EndsTheAppThroughTermination)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runUntilSignalled(GetParam()), testing::ExitedWithCode(0),
                "after launch: applicationWillResignActive: applicationDidEnterBackground: "
                "applicationWillTerminate:; not running");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) {
                             return std::string(info.param == SIGINT    ? "Interrupt"
                                                : info.param == SIGTERM ? "Terminate"
                                                                        : "HangUp");
                         });

TEST(TerminationSignals, StopsTheRunLoopWhenNoApplicationRuns)
{
    // First, so that the watchdog's thread has the signals blocked too.
    UIKit::TerminationSignals signals;
    TestSupport::Watchdog watchdog;
    Platform::RunLoop::main().post([] { kill(getpid(), SIGTERM); });
    Platform::RunLoop::main().run();
    SUCCEED();
}

} // namespace
} // namespace UIKitTest
