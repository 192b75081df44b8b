#include "core/RunLoop.h"
#include "core/InvalidOperationError.h"
#include "core/Timer.h"

#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using Platform::RunLoop;

namespace {

// The default waiter, counting how often the loop started and ended a wait.
class CountingWaiter : public Platform::RunLoopWaiter
{
public:
    void wait(Clock::time_point deadline) override
    {
        ++waitsStarted;
        inner_.wait(deadline);
        ++waitsEnded;
    }
    void wake() override { inner_.wake(); }

    std::atomic<int> waitsStarted{0};
    std::atomic<int> waitsEnded{0};

private:
    Platform::ConditionWaiter inner_;
};

// setWaiter() wakes the new waiter once, so the loop's second wait is the first that blocks.
constexpr int firstBlockingWait = 2;

void waitUntil(const std::atomic<int>& value, int atLeast)
{
    while (value.load() < atLeast) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Every loop test runs under a watchdog, so that a loop that never wakes fails instead of hanging.
class RunLoopTest : public testing::Test
{
protected:
    TestSupport::Watchdog watchdog_;
    RunLoop loop_;
};

} // namespace

TEST_F(RunLoopTest, PostedWorkRunsInPostingOrder)
{
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        loop_.post([&order, i] { order.push_back(i); });
    }
    loop_.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(RunLoopTest, WorkPostedWhileDispatchingRunsOnALaterTurn)
{
    std::vector<int> order;
    loop_.post([&] {
        order.push_back(1);
        loop_.post([&] { order.push_back(3); });
    });
    loop_.post([&] { order.push_back(2); });
    loop_.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RunLoopTest, IdleWorkRunsOneItemAtATimeOnceNothingPostedIsLeft)
{
    std::vector<std::string> order;
    loop_.post([&] { order.push_back("a"); });
    loop_.postWhenIdle([&] {
        order.push_back("idle 1");
        loop_.post([&] { order.push_back("c"); });
    });
    loop_.postWhenIdle([&] { order.push_back("idle 2"); });
    loop_.post([&] { order.push_back("b"); });
    loop_.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "idle 1", "c", "idle 2"}));
}

TEST_F(RunLoopTest, ATurnScopeWrapsEachTurnAndEveryItemOfIt)
{
    std::vector<std::string> order;
    int depth = 0;
    loop_.setTurnScope([&](const std::function<void()>& turn) {
        order.push_back("enter");
        ++depth;
        turn();
        --depth;
        order.push_back("leave");
    });
    auto item = [&](std::string name) { order.push_back(depth == 1 ? name : name + " outside"); };
    loop_.post([&] {
        item("a");
        loop_.post([&] { item("c"); });
    });
    loop_.post([&] { item("b"); });
    loop_.postWhenIdle([&] { item("idle"); });
    loop_.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"enter", "a", "b", "leave", "enter", "c", "leave", "enter",
                                               "idle", "leave"}));

    // Nothing to do is no turn; an empty scope runs turns bare again.
    order.clear();
    loop_.runUntilIdle();
    EXPECT_TRUE(order.empty());
    loop_.setTurnScope(nullptr);
    loop_.post([&] { item("d"); });
    loop_.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"d outside"}));
}

TEST_F(RunLoopTest, StopEndsRunAfterTheCurrentItemAndRunCanStartAgain)
{
    std::vector<std::string> order;
    loop_.post([&] { order.push_back("a"); });
    loop_.post([&] {
        order.push_back("stop");
        loop_.stop();
    });
    loop_.post([&] { order.push_back("b"); });
    loop_.run();
    EXPECT_FALSE(loop_.isRunning());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "stop"}));

    // What the first run did not reach comes first, before work posted later.
    loop_.post([&] {
        order.push_back("c");
        loop_.stop();
    });
    loop_.run();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "stop", "b", "c"}));
}

TEST_F(RunLoopTest, PostsFromSeveralThreadsWhileDispatchingRunEachOnceInTheirOrder)
{
    constexpr int threads = 4;
    constexpr int postsPerThread = 20000;
    // Touched only on the loop's thread.
    std::vector<std::vector<int>> received(threads);
    int total = 0;

    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < postsPerThread; ++i) {
                loop_.post([&, t, i] {
                    received[t].push_back(i);
                    if (++total == threads * postsPerThread) {
                        loop_.stop();
                    }
                });
            }
        });
    }
    loop_.run();
    for (auto& producer : producers) {
        producer.join();
    }
    loop_.runUntilIdle();

    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(received[t].size(), std::size_t{postsPerThread}) << "thread " << t;
        for (int i = 0; i < postsPerThread; ++i) {
            ASSERT_EQ(received[t][i], i) << "thread " << t;
        }
    }
}

TEST_F(RunLoopTest, PostFromAnotherThreadEndsAWait)
{
    CountingWaiter waiter;
    loop_.setWaiter(&waiter);
    bool ran = false;
    std::thread poster([&] {
        waitUntil(waiter.waitsStarted, firstBlockingWait);
        loop_.post([&] {
            ran = true;
            loop_.stop();
        });
    });
    loop_.run();
    poster.join();
    loop_.setWaiter(nullptr);
    EXPECT_TRUE(ran);
}

TEST_F(RunLoopTest, WakeFromAnotherThreadEndsAWaitWithoutWork)
{
    CountingWaiter waiter;
    loop_.setWaiter(&waiter);
    int endedBeforeStop = 0;
    std::thread waker([&] {
        waitUntil(waiter.waitsStarted, firstBlockingWait);
        loop_.wake();
        // The woken loop found nothing to do and went back to waiting.
        waitUntil(waiter.waitsStarted, firstBlockingWait + 1);
        endedBeforeStop = waiter.waitsEnded;
        loop_.stop();
    });
    loop_.run();
    waker.join();
    loop_.setWaiter(nullptr);
    EXPECT_EQ(endedBeforeStop, firstBlockingWait);
}

TEST_F(RunLoopTest, BeforeWaitingObserversRunBeforeEachIdleItemAndEachWait)
{
    // Where a display commits what changed, between a script's steps and before it sleeps: once per
    // idle item, after the posted work before it, not for posted work, and before each wait.
    struct RecordingWaiter : Platform::RunLoopWaiter
    {
        std::vector<std::string>* events;
        Platform::RunLoop* loop;
        void wait(Clock::time_point) override
        {
            events->push_back("wait");
            loop->stop();
        }
        void wake() override {}
    };
    std::vector<std::string> events;
    RecordingWaiter waiter;
    waiter.events = &events;
    waiter.loop = &loop_;
    loop_.setWaiter(&waiter);
    const auto first = loop_.addBeforeWaitingObserver([&] { events.push_back("commit"); });
    // One that takes itself away runs that once; a removed one runs no more.
    const auto second = loop_.addBeforeWaitingObserver([&] { events.push_back("other"); });
    loop_.postWhenIdle([&] {
        events.push_back("first step");
        loop_.removeObserver(second);
    });
    loop_.postWhenIdle([&] { events.push_back("second step"); });
    loop_.post([&] { events.push_back("posted"); });
    loop_.run();
    loop_.removeObserver(first);
    loop_.setWaiter(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"posted", "commit", "other", "first step", "commit",
                                                "second step", "commit", "wait"}));
}

TEST_F(RunLoopTest, AnObserverThatChangesTheObserversChangesOnlyWhatComesAfterIt)
{
    // In one pass: one removed by an earlier one is not called, one added is called from the next
    // pass on, and one that removes itself is not cut short.
    std::vector<std::string> events;
    Platform::RunLoop::ObserverId removed = 0;
    Platform::RunLoop::ObserverId added = 0;
    Platform::RunLoop::ObserverId self = 0;
    self = loop_.addBeforeWaitingObserver([&] {
        loop_.removeObserver(self);
        events.push_back("self");
    });
    const auto changer = loop_.addBeforeWaitingObserver([&] {
        events.push_back("changer");
        if (added == 0) {
            loop_.removeObserver(removed);
            added = loop_.addBeforeWaitingObserver([&] { events.push_back("added"); });
        }
    });
    removed = loop_.addBeforeWaitingObserver([&] { events.push_back("removed"); });
    loop_.postWhenIdle([&] { events.push_back("step"); });
    loop_.postWhenIdle([&] { loop_.stop(); });
    loop_.run();
    loop_.removeObserver(changer);
    loop_.removeObserver(added);
    EXPECT_EQ(events, (std::vector<std::string>{"self", "changer", "step", "changer", "added"}));
}

namespace {

using Platform::Timer;
using namespace std::chrono_literals;

// A waiter that records the deadline of each wait.
class DeadlineWaiter : public Platform::RunLoopWaiter
{
public:
    void wait(Clock::time_point deadline) override
    {
        deadlines.push_back(deadline);
        inner_.wait(deadline);
    }
    void wake() override { inner_.wake(); }

    std::vector<Clock::time_point> deadlines; // touched on the loop's thread only

private:
    Platform::ConditionWaiter inner_;
};

} // namespace

TEST_F(RunLoopTest, AOneShotTimerRunsOnceAfterItsDelayAndTheLoopSleepsUntilThen)
{
    DeadlineWaiter waiter;
    loop_.setWaiter(&waiter);
    const auto started = RunLoop::Clock::now();
    RunLoop::Clock::time_point ranAt{};
    int runs = 0;
    Timer timer = Timer::once(
        60ms,
        [&] {
            ++runs;
            ranAt = RunLoop::Clock::now();
            loop_.post([&] { loop_.stop(); });
        },
        loop_);
    EXPECT_TRUE(timer.isScheduled());
    loop_.run();
    loop_.setWaiter(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(timer.isScheduled());
    EXPECT_GE(ranAt - started, 60ms);
    // Woken once by setWaiter, then one sleep to the deadline, not a poll.
    ASSERT_FALSE(waiter.deadlines.empty());
    EXPECT_LE(waiter.deadlines.size(), 3u);
    EXPECT_NE(waiter.deadlines.back(), Platform::RunLoopWaiter::forever);
}

TEST_F(RunLoopTest, ARepeatingTimerRunsEveryIntervalUntilItCancelsItself)
{
    std::vector<RunLoop::Clock::time_point> ticks;
    const auto started = RunLoop::Clock::now();
    Timer timer;
    timer = Timer::repeating(
        20ms,
        [&] {
            ticks.push_back(RunLoop::Clock::now());
            if (ticks.size() == 4) {
                timer.cancel(); // from within its own work
                loop_.post([&] { loop_.stop(); });
            }
        },
        loop_);
    loop_.run();
    ASSERT_EQ(ticks.size(), 4u);
    // Each tick is due an interval after the one before: however late the loop, none comes early.
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i] - started, (i + 1) * 20ms) << "tick " << i;
    }
    EXPECT_FALSE(timer.isScheduled());
    EXPECT_THROW(Timer::repeating(
                     0ms, [] {}, loop_),
                 Platform::InvalidOperationError);
}

TEST_F(RunLoopTest, ATimerCancelledOrDestroyedBeforeItIsDueNeverRuns)
{
    std::vector<std::string> ran;
    Timer second;
    Timer first = Timer::once(
        10ms,
        [&] {
            ran.push_back("first");
            second.cancel(); // due in the same turn, it must not run
        },
        loop_);
    second = Timer::once(
        10ms, [&] { ran.push_back("second"); }, loop_);
    {
        Timer dropped = Timer::once(
            10ms, [&] { ran.push_back("dropped"); }, loop_);
    }
    Timer moved = Timer::once(
        10ms, [&] { ran.push_back("moved"); }, loop_);
    Timer target = std::move(moved);
    std::this_thread::sleep_for(20ms);
    loop_.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "moved"}));
}

TEST_F(RunLoopTest, WithoutTimersTheLoopSleepsWithoutADeadline)
{
    DeadlineWaiter waiter;
    loop_.setWaiter(&waiter);
    {
        Timer cancelled = Timer::once(
            1ms, [] {}, loop_);
    }
    std::thread stopper([&] {
        std::this_thread::sleep_for(100ms);
        loop_.stop();
    });
    loop_.run();
    stopper.join();
    loop_.setWaiter(nullptr);
    // However long it idles, an app without timers is woken only by what it is sent.
    for (auto deadline : waiter.deadlines) {
        EXPECT_EQ(deadline, Platform::RunLoopWaiter::forever);
    }
    EXPECT_LE(waiter.deadlines.size(), 2u);
}

TEST_F(RunLoopTest, TimersRunBetweenPostsFromOtherThreadsOnTheLoopThread)
{
    std::atomic<bool> producing{true};
    std::atomic<int> posted{0};
    int ticks = 0;
    bool offThread = false;
    std::thread producer([&] {
        while (producing) {
            loop_.post([&] { ++posted; });
            std::this_thread::sleep_for(100us);
        }
    });
    Timer timer;
    timer = Timer::repeating(
        5ms,
        [&] {
            offThread |= !loop_.isLoopThread();
            if (++ticks == 10) {
                timer.cancel();
                loop_.stop();
            }
        },
        loop_);
    loop_.run();
    producing = false;
    producer.join();
    loop_.runUntilIdle();
    EXPECT_EQ(ticks, 10);
    EXPECT_FALSE(offThread);
    EXPECT_GT(posted.load(), 0);
}
