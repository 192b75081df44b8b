#include "device/terminal/TerminalDisplay.h"
#include "device/LaunchArgumentError.h"

#include <cstdlib>
#include <gtest/gtest.h>

using Device::TerminalDisplay;

// Whatever standard input and output are here, these terminal types cannot be drawn on.
TEST(TerminalDisplay, RefusesToOpenWithoutATerminalItCanDrawOn)
{
    for (const char* term : {"dumb", "", "no-such-terminal-type"}) {
        SCOPED_TRACE(term);
        setenv("TERM", term, 1);
        if (std::string(term) != "no-such-terminal-type") {
            EXPECT_FALSE(TerminalDisplay::isReachable());
        }
        EXPECT_THROW(TerminalDisplay(), Device::LaunchArgumentError);
    }
    unsetenv("TERM");
    EXPECT_FALSE(TerminalDisplay::isReachable());
    EXPECT_THROW(TerminalDisplay(), Device::LaunchArgumentError);
}
