#include "device/terminal/TerminalDisplay.h"
#include "device/LaunchArgumentError.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

using Device::TerminalDisplay;

// Whatever standard input and output are here, these terminal types cannot be drawn on; whether
// the display is reachable is only whether both are terminals.
TEST(TerminalDisplay, RefusesToOpenWithoutATerminalItCanDrawOn)
{
    const bool terminals = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    for (const char* term : {"dumb", "", "no-such-terminal-type"}) {
        SCOPED_TRACE(term);
        setenv("TERM", term, 1);
        EXPECT_EQ(TerminalDisplay::isReachable(), terminals);
        EXPECT_THROW(TerminalDisplay(), Device::LaunchArgumentError);
    }
    unsetenv("TERM");
    EXPECT_THROW(TerminalDisplay(), Device::LaunchArgumentError);
}
