/*
 * Checks how a coroutine returning AsyncVoid starts, suspends, finishes and fails. The small
 * coroutines either wait on a task, which the test completes through its TaskCompletionSource, or
 * throw. The tests then run the main loop until it is idle, which lets a resumed coroutine finish
 * or brings its error out as an abort. That abort ends the process, so the failing cases are death
 * tests.
 */
#include "core/AsyncVoid.h"
#include "core/InvalidOperationError.h"
#include "core/NullReferenceError.h"
#include "core/RunLoop.h"
#include "core/Task.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using Platform::AsyncVoid;
using Platform::RunLoop;
using Platform::Task;
using Platform::TaskCompletionSource;

namespace {

// Marks when the coroutine's frame, which owns it, is destroyed.
struct FrameProbe
{
    bool& destroyed;
    ~FrameProbe() { destroyed = true; }
};

// The frame keeps references to destroyed and step, so the caller's variables must outlive the
// coroutine; the task is held by value.
AsyncVoid handler(Task task, bool& destroyed, int& step)
{
    FrameProbe probe{destroyed};
    step = 1;
    co_await task;
    step = 2;
}

AsyncVoid failBeforeSuspending()
{
    throw Platform::InvalidOperationError("raised before the first await");
    // Never reached, but it makes this function a coroutine. Without it the throw would go
    // straight to the caller.
    co_return;
}

AsyncVoid failAfterResuming(Task task)
{
    co_await task;
    throw Platform::NullReferenceError("raised after the await");
}

} // namespace

TEST(AsyncVoid, StartsAtOnceReturnsAtTheFirstSuspensionAndDestroysItsFrameAtTheEnd)
{
    TaskCompletionSource source;
    bool destroyed = false;
    int step = 0;
    handler(source.task(), destroyed, step);
    EXPECT_EQ(step, 1);
    EXPECT_FALSE(destroyed);

    source.setResult();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(step, 2);
    EXPECT_TRUE(destroyed);
}

TEST(AsyncVoidDeathTest, AnErrorNeverReachesTheCallerAndIsRaisedFromTheRunLoop)
{
    // The caller's line comes first: the error came out of the run loop, not out of the call.
    EXPECT_EXIT(
        {
            failBeforeSuspending();
            std::fputs("the handler returned\n", stderr);
            RunLoop::main().runUntilIdle();
        },
        testing::KilledBySignal(SIGABRT),
        "the handler returned\nUnhandled error: Platform::InvalidOperationError: raised before the first "
        "await\n(  #[0-9]+ [^\n]*\n)*  #[0-9]+ [^\n]*failBeforeSuspending");

    // Here the error comes after a suspension. The expected order of lines shows that setResult
    // returns before the error is raised.
    EXPECT_EXIT(
        {
            TaskCompletionSource source;
            failAfterResuming(source.task());
            source.setResult();
            std::fputs("the task completed\n", stderr);
            RunLoop::main().runUntilIdle();
        },
        testing::KilledBySignal(SIGABRT),
        "the task completed\nUnhandled error: Platform::NullReferenceError: raised after the await\n"
        "(  #[0-9]+ [^\n]*\n)*  #[0-9]+ [^\n]*failAfterResuming");
}
