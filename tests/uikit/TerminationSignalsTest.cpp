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

bool handled(int signal)
{
    struct sigaction action
    {
    };
    sigaction(signal, nullptr, &action);
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

TEST(TerminationSignals, HandlesTheSignalsWithoutBlockingAny)
{
    ASSERT_FALSE(blocked(SIGTERM));
    {
        UIKit::TerminationSignals signals;
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            EXPECT_TRUE(handled(signal)) << signal;
            // Threads and child processes keep the mask the process was given.
            EXPECT_FALSE(blocked(signal)) << signal;
        }
    }
    // A signal while the process ends is swallowed, not fatal.
    EXPECT_TRUE(handled(SIGTERM));
    EXPECT_FALSE(blocked(SIGTERM));
}

// Launches, has the process sent the signal from the run loop (count times at once), and reports
// on standard error what the delegate received after the launch; exits 0 once the run loop has
// stopped and the signals' handling has ended, as the program ends.
[[noreturn]] void runUntilSignalled(int signal, int count = 1)
{
    {
        UIKit::TerminationSignals signals;
        TestSupport::Watchdog watchdog;
        UIKit::UIApplication::launch(nullptr, RecordingDelegate::platformClass().name().c_str(), ObjC::nil);
        Platform::RunLoop::main().post([signal, count] {
            for (int i = 0; i < count; ++i) {
                kill(getpid(), signal);
            }
        });
        Platform::RunLoop::main().run();
    }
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

TEST(TerminationSignals, AStormOfThemEndsTheAppOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runUntilSignalled(SIGTERM, 300), testing::ExitedWithCode(0),
                "after launch: applicationWillResignActive: applicationDidEnterBackground: "
                "applicationWillTerminate:; not running");
}

TEST(TerminationSignals, StopsTheRunLoopWhenNoApplicationRuns)
{
    UIKit::TerminationSignals signals;
    TestSupport::Watchdog watchdog;
    Platform::RunLoop::main().post([] { kill(getpid(), SIGTERM); });
    Platform::RunLoop::main().run();
    SUCCEED();
}

// A signal that comes before the run loop runs is handled once it runs.
TEST(TerminationSignals, ASignalBeforeTheLoopRunsIsHandledOnceItRuns)
{
    UIKit::TerminationSignals signals;
    TestSupport::Watchdog watchdog;
    kill(getpid(), SIGHUP);
    Platform::RunLoop::main().run();
    SUCCEED();
}

// A main thread that never takes the request (blocked in a call that does not return) does not
// hold the process: it ends by itself with status 0, said in one line once the app had launched.
[[noreturn]] void holdTheMainThread(int signal, bool launched)
{
    UIKit::TerminationSignals signals;
    if (launched) {
        signals.launched();
    }
    kill(getpid(), signal);
    for (;;) {
        pause();
    }
}

TEST(TerminationSignals, AHeldMainThreadDoesNotHoldTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(holdTheMainThread(signal, false), testing::ExitedWithCode(0), "^$") << signal;
    }
    EXPECT_EXIT(
        holdTheMainThread(SIGTERM, true), testing::ExitedWithCode(0),
        ": SIGTERM: the app's main thread did not answer within 500 ms; it ends without terminating\n$");
}

} // namespace
} // namespace UIKitTest
