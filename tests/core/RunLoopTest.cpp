#include "core/RunLoop.h"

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
    void wait() override
    {
        ++waitsStarted;
        inner_.wait();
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

TEST_F(RunLoopTest, TheWaiterHearsOfEachIdleTurnBeforeItsWork)
{
    // What a display draws between a script's steps: told once per idle item, after the posted
    // work before it, and not for posted work.
    struct IdleWaiter : Platform::RunLoopWaiter
    {
        std::vector<std::string>* events;
        void wait() override {}
        void wake() override {}
        void idle() override { events->push_back("idle"); }
    };
    std::vector<std::string> events;
    IdleWaiter waiter;
    waiter.events = &events;
    loop_.setWaiter(&waiter);
    loop_.postWhenIdle([&] { events.push_back("first step"); });
    loop_.postWhenIdle([&] { events.push_back("second step"); });
    loop_.post([&] { events.push_back("posted"); });
    loop_.runUntilIdle();
    loop_.setWaiter(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"posted", "idle", "first step", "idle", "second step"}));
}
