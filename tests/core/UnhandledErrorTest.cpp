/*
 * Checks what the process prints when an error escapes a work item of a run loop, and that it then
 * dies by SIGABRT. Each check runs in a child process made by EXPECT_EXIT, which posts the
 * throwing function, runs the loop and has its standard error matched against a regular
 * expression.
 */
#include "core/CastError.h"
#include "core/InvalidOperationError.h"
#include "core/MarkupError.h"
#include "core/MissingArgumentError.h"
#include "core/NullReferenceError.h"
#include "core/RunLoop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>

namespace {

struct Case
{
    // Run by the loop as a work item, so the error leaves through the loop.
    std::function<void()> raise;
    // The report's first line, as a regular expression.
    const char* firstLine;
};

// Kept out of line, so that the report's frames name the function where the error was raised.
[[gnu::noinline]] void raiseCastError()
{
    throw Platform::CastError("wrong class");
}

} // namespace

TEST(UnhandledErrorDeathTest, AnErrorThatLeavesAWorkItemIsReportedWithItsKindMessageAndFrames)
{
    const Case cases[] = {
        {[] { throw Platform::MissingArgumentError("the cancel text is missing"); },
         "Unhandled error: Platform::MissingArgumentError: the cancel text is missing\n"},
        {[] { throw Platform::InvalidOperationError("the application is already running"); },
         "Unhandled error: Platform::InvalidOperationError: the application is already running\n"},
        {[] { throw Platform::CastError("cannot convert Slider to Button"); },
         "Unhandled error: Platform::CastError: cannot convert Slider to Button\n"},
        {[] { throw Platform::MarkupError("PageOne.xaml", 7, 5, "no handler named \"OnTap\""); },
         "Unhandled error: Platform::MarkupError: PageOne\\.xaml:7:5: no handler named \"OnTap\"\n"},
        {[] { throw Platform::NullReferenceError("a missing Label was used"); },
         "Unhandled error: Platform::NullReferenceError: a missing Label was used\n"},
        {[] { throw std::out_of_range("index 3 is past the end"); },
         "Unhandled error: std::out_of_range: index 3 is past the end\n"},
    };
    for (const Case& c : cases) {
        // The first frame must follow the message line directly, for a standard exception too.
        std::string report = std::string(c.firstLine) + "  #0 ";
        // The loop lives inside the statement, so it exists only in the child; if runUntilIdle
        // returned normally, the check would fail.
        EXPECT_EXIT(
            {
                Platform::RunLoop loop;
                loop.post(c.raise);
                loop.runUntilIdle();
            },
            testing::KilledBySignal(SIGABRT), report)
            << c.firstLine;
    }
}

// The pattern lets any number of whole frame lines come before the one naming raiseCastError,
// since the frames above it may vary.
TEST(UnhandledErrorDeathTest, APlatformErrorReportsTheFramesWhereItWasRaised)
{
    EXPECT_EXIT(
        {
            Platform::RunLoop loop;
            loop.post(raiseCastError);
            loop.runUntilIdle();
        },
        testing::KilledBySignal(SIGABRT),
        "Platform::CastError: wrong class\n(  #[0-9]+ [^\n]*\n)*  #[0-9]+ [^\n]*raiseCastError");
}
