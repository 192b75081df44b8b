/*
 * Checks that text written to a descriptor while it is held stays out of the file until release
 * and then arrives in the order written. The fixture reads the file back through a duplicate
 * descriptor made before any hold.
 */
#include "device/terminal/HeldOutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using Device::HeldOutput;

namespace {

// A stream on a temporary file, and a second descriptor on the file that holding cannot move.
class HeldOutputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        stream_ = std::tmpfile();
        ASSERT_NE(stream_, nullptr);
        file_ = dup(fileno(stream_));
    }
    void TearDown() override
    {
        close(file_);
        std::fclose(stream_);
    }
    std::string written() const
    {
        char buffer[256] = {};
        // Both descriptors share one file offset. pread leaves it alone, where a plain read would
        // move the place the next write lands.
        ssize_t n = pread(file_, buffer, sizeof buffer - 1, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

    std::FILE* stream_ = nullptr;
    int file_ = -1;
};

} // namespace

TEST_F(HeldOutputTest, WhatIsWrittenWhileHeldArrivesInOrderOnRelease)
{
    HeldOutput held(fileno(stream_), stream_);
    std::fputs("before ", stream_); // still in the stdio buffer: holding flushes it first
    held.hold();
    std::fputs("buffered ", stream_);
    std::fflush(stream_);
    // Goes past stdio, so the flush above is what puts "buffered " ahead of "raw".
    ASSERT_EQ(::write(fileno(stream_), "raw", 3), 3);
    EXPECT_EQ(written(), "before ");
    held.release();
    EXPECT_EQ(written(), "before buffered raw");
    std::fputs(" after", stream_);
    std::fflush(stream_);
    EXPECT_EQ(written(), "before buffered raw after");
}

TEST_F(HeldOutputTest, ReleasingWithoutHoldingAndHoldingTwiceChangeNothing)
{
    HeldOutput held(fileno(stream_), stream_);
    held.release();
    held.hold();
    held.hold();
    std::fputs("once", stream_);
    // The test never flushes "once" itself, so release has to.
    held.release();
    held.release();
    EXPECT_EQ(written(), "once");
}
