/*
 * Checks the cell counts of single code points and of whole UTF-8 strings, where two wide
 * ideographs and "!" make 2 + 2 + 1 = 5.
 */
#include "device/terminal/TerminalText.h"

#include <gtest/gtest.h>

using Device::TerminalText;

TEST(TerminalText, CountsCellsAsTheTerminalDoes)
{
    EXPECT_EQ(TerminalText::width(U'a'), 1);
    EXPECT_EQ(TerminalText::width(U'\u65E5'), 2);
    EXPECT_EQ(TerminalText::width(U'\u0301'), 0); // combining acute accent
    EXPECT_EQ(TerminalText::width(U'\t'), 0);
    EXPECT_EQ(TerminalText::columns("\xE6\x97\xA5\xE6\x9C\xAC!"), 5);
    EXPECT_EQ(TerminalText::columns("e\xCC\x81"), 1);
}
