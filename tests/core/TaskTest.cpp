/*
 * Drives TaskCompletionSource and Task through small AsyncVoid coroutines that write their
 * progress into a Journal, so a test compares the steps taken with the steps expected. The fixture
 * puts a counting waiter on the main run loop, where each post shows as a wake; that tells a
 * resumption posted to the loop from one that ran inline. A test usually starts the await,
 * completes the source and then runs the loop, because a coroutine that is already waiting resumes
 * only from there.
 */
#include "core/Task.h"
#include "core/AsyncVoid.h"
#include "core/CastError.h"
#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "core/RunLoop.h"
#include "core/TypeName.h"

#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

using Platform::AsyncVoid;
using Platform::RunLoop;
using Platform::Task;
using Platform::TaskCompletionSource;

namespace {

// Counts the main loop's wakes: every post wakes the loop, so no wake means nothing was posted.
class CountingWaiter : public Platform::RunLoopWaiter
{
public:
    void wait(Clock::time_point deadline) override { inner_.wait(deadline); }
    void wake() override
    {
        // Counted before the wake is passed on, so the number is up to date by the time the loop
        // can react to it.
        ++wakes;
        inner_.wake();
    }

    // Atomic because a source completed on another thread wakes the loop from that thread.
    std::atomic<int> wakes{0};

private:
    Platform::ConditionWaiter inner_;
};

class TaskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the waiter goes in first, then work left over from earlier tests is
        // drained, and only then is the count cleared, so that posts() starts at zero for the test
        // itself.
        RunLoop::main().setWaiter(&waiter_);
        RunLoop::main().runUntilIdle();
        waiter_.wakes = 0;
    }
    // The main loop outlives the fixture, so its pointer to waiter_ has to go before the member is
    // destroyed.
    void TearDown() override { RunLoop::main().setWaiter(nullptr); }

    int posts() const { return waiter_.wakes; }

private:
    // Declared before the waiter, so it is constructed first and destroyed last.
    TestSupport::Watchdog watchdog_;
    CountingWaiter waiter_;
};

// What one or more awaitTask coroutines did, in order. They hold it by reference, so it must live
// until they have finished or been destroyed.
struct Journal
{
    std::vector<std::string> steps;
    std::thread::id resumedOn;
};

// An event handler's shape: a first part, an await, a second part.
AsyncVoid awaitTask(Task task, Journal& journal)
{
    // Runs during the call itself: the caller finds "started" in the journal when it gets control
    // back, whether or not the task is completed.
    journal.steps.push_back("started");
    try {
        co_await task;
        journal.steps.push_back("resumed");
    } catch (const std::exception& e) {
        // Records the error's dynamic type as well as its message, such as "error
        // std::out_of_range: no such alert", so a test notices an error that lost its kind on the
        // way.
        journal.steps.push_back("error " + Platform::typeName(typeid(e)) + ": " + e.what());
    }
    // Reached after a result and after an error alike; until then the id is the default one, which
    // equals no running thread's.
    journal.resumedOn = std::this_thread::get_id();
}

// Lets a test block in run() and still return: the stop is itself a resumption on the loop, after
// the task has completed.
AsyncVoid stopLoopWhenCompleted(Task task)
{
    co_await task;
    RunLoop::main().stop();
}

using Steps = std::vector<std::string>;

} // namespace

TEST_F(TaskTest, CompletesOnceAndRefusesASecondCompletion)
{
    auto error = [](const char* which) { return std::make_exception_ptr(Platform::CastError(which)); };
    struct Case
    {
        const char* name;
        std::function<void(TaskCompletionSource&)> first;
        std::function<void(TaskCompletionSource&)> second;
        Steps outcome;
    };
    const Case cases[] = {
        {"result, result",
         [](auto& s) { s.setResult(); },
         [](auto& s) { s.setResult(); },
         {"started", "resumed"}},
        {"result, error",
         [](auto& s) { s.setResult(); },
         [&](auto& s) { s.setError(error("second")); },
         {"started", "resumed"}},
        {"error, result",
         [&](auto& s) { s.setError(error("first")); },
         [](auto& s) { s.setResult(); },
         {"started", "error Platform::CastError: first"}},
        {"error, error",
         [&](auto& s) { s.setError(error("first")); },
         [&](auto& s) { s.setError(error("second")); },
         {"started", "error Platform::CastError: first"}},
    };
    for (const Case& c : cases) {
        TaskCompletionSource source;
        EXPECT_FALSE(source.task().isCompleted()) << c.name;
        c.first(source);
        EXPECT_TRUE(source.task().isCompleted()) << c.name;
        // Whichever pair is tried, the second completion throws to its caller and the task stays
        // completed.
        EXPECT_THROW(c.second(source), Platform::InvalidOperationError) << c.name;
        // The first completion's outcome stands.
        Journal journal;
        // The task is already completed, so the await goes straight on and the journal is full
        // without running the loop.
        awaitTask(source.task(), journal);
        EXPECT_EQ(journal.steps, c.outcome) << c.name;
    }
}

TEST_F(TaskTest, AMissingErrorIsRefused)
{
    TaskCompletionSource source;
    // A null exception_ptr could not be rethrown by an await. It is refused before the state
    // changes, so the source is still pending afterwards.
    EXPECT_THROW(source.setError(nullptr), Platform::MissingArgumentError);
    EXPECT_FALSE(source.task().isCompleted());
}

TEST_F(TaskTest, AnAwaitResumesOnTheRunLoopAfterCompletionExactlyOnce)
{
    TaskCompletionSource source;
    Journal journal;
    awaitTask(source.task(), journal);
    EXPECT_EQ(journal.steps, Steps{"started"}) << "the caller regains control at the await";
    EXPECT_EQ(posts(), 0) << "registering posts nothing";

    RunLoop::main().runUntilIdle();
    EXPECT_EQ(journal.steps, Steps{"started"}) << "nothing runs before completion";

    source.setResult();
    EXPECT_EQ(journal.steps, Steps{"started"}) << "completion only posts the resumption";
    EXPECT_EQ(posts(), 1);

    RunLoop::main().runUntilIdle();
    EXPECT_EQ(journal.steps, (Steps{"started", "resumed"}));
    // A second run with nothing new posted shows that the resumption was not left in the queue to
    // run again.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(journal.steps, (Steps{"started", "resumed"}));
    EXPECT_EQ(posts(), 1);
}

TEST_F(TaskTest, AnAwaitOfACompletedTaskContinuesInlineWithoutPosting)
{
    TaskCompletionSource succeeded;
    succeeded.setResult();
    Journal journal;
    awaitTask(succeeded.task(), journal);
    EXPECT_EQ(journal.steps, (Steps{"started", "resumed"}));

    TaskCompletionSource failed;
    failed.setError(std::make_exception_ptr(Platform::InvalidOperationError("the alert failed")));
    Journal failedJournal;
    awaitTask(failed.task(), failedJournal);
    EXPECT_EQ(failedJournal.steps,
              (Steps{"started", "error Platform::InvalidOperationError: the alert failed"}));

    EXPECT_EQ(posts(), 0);
}

TEST_F(TaskTest, AFailedTasksErrorIsRethrownByTheAwaitWithItsKind)
{
    TaskCompletionSource source;
    Journal journal;
    awaitTask(source.task(), journal);
    // An error from outside the Platform hierarchy, to show that the exception_ptr carries the
    // type through unchanged.
    source.setError(std::make_exception_ptr(std::out_of_range("no such alert")));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(journal.steps, (Steps{"started", "error std::out_of_range: no such alert"}));
}

TEST_F(TaskTest, EveryAwaitOfOneTaskResumesOnce)
{
    TaskCompletionSource source;
    Journal first;
    Journal second;
    awaitTask(source.task(), first);
    awaitTask(source.task(), second);
    source.setResult();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(first.steps, (Steps{"started", "resumed"}));
    EXPECT_EQ(second.steps, (Steps{"started", "resumed"}));
}

TEST_F(TaskTest, ACompletionFromAnotherThreadResumesOnTheLoopThread)
{
    TaskCompletionSource source;
    Journal journal;
    awaitTask(source.task(), journal);
    // Registered second, so it resumes after the journal's await.
    stopLoopWhenCompleted(source.task());
    std::thread completer([&] {
        // The pause gives the loop time to be waiting when the completion arrives, so that the
        // post from the other thread has to wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        source.setResult();
    });
    RunLoop::main().run();
    completer.join();
    EXPECT_EQ(journal.steps, (Steps{"started", "resumed"}));
    EXPECT_EQ(journal.resumedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, RacingCompletionsFromTwoThreadsCompleteOnce)
{
    // One round may well run the two threads one after the other; many rounds give them the chance
    // to collide. In each, exactly one call completes the task and the other is refused.
    for (int round = 0; round < 200; ++round) {
        TaskCompletionSource source;
        std::atomic<int> completed{0};
        std::atomic<int> refused{0};
        // The refusal is caught inside the thread, since an exception leaving a thread's function
        // would terminate the process.
        auto complete = [&] {
            try {
                source.setResult();
                ++completed;
            } catch (const Platform::InvalidOperationError&) {
                ++refused;
            }
        };
        std::thread first(complete);
        std::thread second(complete);
        first.join();
        second.join();
        ASSERT_EQ(completed, 1) << "round " << round;
        ASSERT_EQ(refused, 1) << "round " << round;
    }
}

namespace {

// Abandoning a task frees the coroutines waiting on it without running any more of them.
TEST_F(TaskTest, AbandonDestroysTheWaitingCoroutinesWithoutResumingThem)
{
    TaskCompletionSource source;
    Journal journal;
    // The count covers coroutines beyond this test's own, so the checks compare against this
    // starting value rather than zero.
    std::size_t before = AsyncVoid::running();
    awaitTask(source.task(), journal);
    awaitTask(source.task(), journal);
    EXPECT_EQ(AsyncVoid::running(), before + 2);

    source.abandon();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(AsyncVoid::running(), before);
    // Both coroutines share the journal: two "started" and no "resumed" or "error" show that
    // neither went past its await.
    EXPECT_EQ(journal.steps, (std::vector<std::string>{"started", "started"}));
    EXPECT_EQ(posts(), 0);
    // Abandoning is not a completion: the waiters are gone, yet the task still reports itself as
    // pending.
    EXPECT_FALSE(source.task().isCompleted());
}

} // namespace
