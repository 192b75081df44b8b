#include "core/StackTrace.h"
#include "core/InvalidOperationError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

[[gnu::noinline]] void raise()
{
    throw Platform::InvalidOperationError("raised");
}

// The trace of the error that the call on the given line raises, which is the next statement's
// first line too: a frame looked up by its return address would name the line after the call.
struct Raised
{
    int callLine;
    std::string trace;
};

[[gnu::noinline]] Raised raiseFromHere()
{
    Raised raised{0, {}};
    try {
        raised.callLine = __LINE__ + 1;
        raise();
        raised.callLine = -1;
    } catch (const Platform::Error& error) {
        raised.trace = error.trace().format();
    }
    return raised;
}

} // namespace

TEST(StackTrace, AFrameNamesTheLineOfItsCallNotTheOneAfterIt)
{
    const Raised raised = raiseFromHere();
    ASSERT_GT(raised.callLine, 0);
    const std::string file = "StackTraceTest.cpp:";
    EXPECT_NE(raised.trace.find(file + std::to_string(raised.callLine) + "\n"), std::string::npos)
        << raised.trace;
    EXPECT_EQ(raised.trace.find(file + std::to_string(raised.callLine + 1) + "\n"), std::string::npos)
        << raised.trace;
}
