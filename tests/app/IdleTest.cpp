// An idle app wakes for nothing but its status bar's clock: one timer, due at the start of the next
// minute while the status bar is drawn, and none at all when nothing draws it or the clock is fixed.
#include "LaunchedApp.h"
#include "uikit/RecordingCanvas.h"

#include "core/RunLoop.h"
#include "device/LaunchArguments.h"
#include "device/Simulator.h"
#include "support/Watchdog.h"
#include "uikit/WindowScene.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Platform::RunLoopWaiter;

// Sleeps as a display does: draws the screen first (or not, as headless), then hears when the loop
// would wake next, and ends the run there instead of sleeping.
class IdleWaiter : public RunLoopWaiter
{
public:
    IdleWaiter(Device::Scene& scene, bool draws) : scene_(scene), draws_(draws) {}

    void wait(Clock::time_point deadline) override
    {
        if (draws_) {
            RecordingCanvas canvas;
            scene_.draw(canvas);
        }
        deadline_ = deadline;
        Platform::RunLoop::main().stop();
    }
    void wake() override {}

    // How far from now the loop would wake next; nullopt for never.
    std::optional<Clock::duration> nextWakeUp() const
    {
        if (deadline_ == forever) {
            return std::nullopt;
        }
        return deadline_ - Clock::now();
    }

private:
    Device::Scene& scene_;
    bool draws_;
    Clock::time_point deadline_{};
};

class Idle : public testing::Test
{
protected:
    ~Idle() override { Device::Simulator::shared().reset(); }

    // Lets the launched app go idle twice (the second time with what the first drawing armed) and
    // says when it would wake next.
    std::optional<RunLoopWaiter::Clock::duration> nextWakeUp(bool draws)
    {
        UIKit::WindowScene scene(
            [this](Device::LifecycleRequest request) { app.application().handle(request); });
        IdleWaiter waiter(scene, draws);
        TestSupport::Watchdog watchdog;
        Platform::RunLoop::main().setWaiter(&waiter);
        for (int turn = 0; turn < 2; ++turn) {
            Platform::RunLoop::main().post([] {});
            Platform::RunLoop::main().run();
        }
        Platform::RunLoop::main().setWaiter(nullptr);
        EXPECT_FALSE(watchdog.fired());
        return waiter.nextWakeUp();
    }

    LaunchedApp app;
};

TEST_F(Idle, AnAppWhoseStatusBarIsDrawnWakesOnlyAtTheNextMinute)
{
    const std::optional<RunLoopWaiter::Clock::duration> wakeUp = nextWakeUp(true);
    ASSERT_TRUE(wakeUp) << "no timer for the clock";
    EXPECT_GT(*wakeUp, std::chrono::seconds(0));
    EXPECT_LE(*wakeUp, std::chrono::minutes(1));
    // On the wall clock that is the start of a minute: no other timer comes first.
    const auto at = std::chrono::system_clock::now() +
                    std::chrono::duration_cast<std::chrono::system_clock::duration>(*wakeUp);
    const auto intoMinute = at - std::chrono::floor<std::chrono::minutes>(at);
    EXPECT_TRUE(intoMinute < std::chrono::milliseconds(50) || intoMinute > std::chrono::milliseconds(59'950))
        << std::chrono::duration_cast<std::chrono::milliseconds>(intoMinute).count() << " ms into the minute";
}

TEST_F(Idle, AnAppWhoseStatusBarIsNotDrawnHasNoTimerAtAll)
{
    EXPECT_EQ(nextWakeUp(false), std::nullopt);
}

TEST_F(Idle, AFixedClockNeedsNoTimer)
{
    ASSERT_TRUE(Device::Simulator::shared().configure(Device::LaunchArguments::parse(
        {"app", "-SimulatorDisplay", "headless", "-SimulatorClock", "09:41"})));
    EXPECT_EQ(nextWakeUp(true), std::nullopt);
}

} // namespace
