#include "core/RunLoop.h"

#include "Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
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

} // namespace

TEST(RunLoop, PostedWorkRunsInPostingOrder)
{
    RunLoop loop;
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        loop.post([&order, i] { order.push_back(i); });
    }
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(RunLoop, WorkPostedWhileDispatchingRunsOnALaterTurn)
{
    RunLoop loop;
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        loop.post([&] { order.push_back(3); });
    });
    loop.post([&] { order.push_back(2); });
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(RunLoop, IdleWorkRunsOneItemAtATimeOnceNothingPostedIsLeft)
{
    RunLoop loop;
    std::vector<std::string> order;
    loop.post([&] { order.push_back("a"); });
    loop.postWhenIdle([&] {
        order.push_back("idle 1");
        loop.post([&] { order.push_back("c"); });
    });
    loop.postWhenIdle([&] { order.push_back("idle 2"); });
    loop.post([&] { order.push_back("b"); });
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "idle 1", "c", "idle 2"}));
}

TEST(RunLoop, StopEndsRunAfterTheCurrentItemAndRunCanStartAgain)
{
    Watchdog watchdog;
    RunLoop loop;
    std::vector<std::string> order;
    loop.post([&] { order.push_back("a"); });
    loop.post([&] {
        order.push_back("stop");
        loop.stop();
    });
    loop.post([&] { order.push_back("b"); });
    loop.run();
    EXPECT_FALSE(loop.isRunning());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "stop"}));

    // What the first run did not reach comes first, before work posted later.
    loop.post([&] {
        order.push_back("c");
        loop.stop();
    });
    loop.run();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "stop", "b", "c"}));
}

TEST(RunLoop, PostsFromSeveralThreadsWhileDispatchingRunEachOnceInTheirOrder)
{
    Watchdog watchdog;
    RunLoop loop;
    constexpr int threads = 4;
    constexpr int postsPerThread = 20000;
    // Touched only on the loop's thread.
    std::vector<std::vector<int>> received(threads);
    int total = 0;

    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < postsPerThread; ++i) {
                loop.post([&, t, i] {
                    received[t].push_back(i);
                    if (++total == threads * postsPerThread) {
                        loop.stop();
                    }
                });
            }
        });
    }
    loop.run();
    for (auto& producer : producers) {
        producer.join();
    }
    loop.runUntilIdle();

    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(received[t].size(), std::size_t{postsPerThread}) << "thread " << t;
        for (int i = 0; i < postsPerThread; ++i) {
            ASSERT_EQ(received[t][i], i) << "thread " << t;
        }
    }
}

TEST(RunLoop, PostFromAnotherThreadEndsAWait)
{
    Watchdog watchdog;
    RunLoop loop;
    CountingWaiter waiter;
    loop.setWaiter(&waiter);
    bool ran = false;
    std::thread poster([&] {
        waitUntil(waiter.waitsStarted, firstBlockingWait);
        loop.post([&] {
            ran = true;
            loop.stop();
        });
    });
    loop.run();
    poster.join();
    loop.setWaiter(nullptr);
    EXPECT_TRUE(ran);
}

TEST(RunLoop, WakeFromAnotherThreadEndsAWaitWithoutWork)
{
    Watchdog watchdog;
    RunLoop loop;
    CountingWaiter waiter;
    loop.setWaiter(&waiter);
    int endedBeforeStop = 0;
    std::thread waker([&] {
        waitUntil(waiter.waitsStarted, firstBlockingWait);
        loop.wake();
        // The woken loop found nothing to do and went back to waiting.
        waitUntil(waiter.waitsStarted, firstBlockingWait + 1);
        endedBeforeStop = waiter.waitsEnded;
        loop.stop();
    });
    loop.run();
    waker.join();
    loop.setWaiter(nullptr);
    EXPECT_EQ(endedBeforeStop, firstBlockingWait);
}
