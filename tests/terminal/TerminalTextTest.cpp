#include "device/terminal/TerminalText.h"

#include <gtest/gtest.h>

using Device::TerminalText;

TEST(TerminalText, DecodesUtf8AndReplacesWhatIsNotUtf8)
{
    struct Case
    {
        std::string utf8;
        std::u32string characters;
    };
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", U"\u65E5\u672C"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF!", U"a\uFFFD!"},
        {"\xE6\x97", U"\uFFFD\uFFFD"},           // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalText::decode(c.utf8), c.characters) << c.utf8;
    }
}

TEST(TerminalText, EncodesEveryLengthBackToTheSameBytes)
{
    for (std::string utf8 : {"A", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80"}) {
        std::u32string decoded = TerminalText::decode(utf8);
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(TerminalText::encode(decoded[0]), utf8);
    }
}

TEST(TerminalText, CountsCellsAsTheTerminalDoes)
{
    EXPECT_EQ(TerminalText::width(U'a'), 1);
    EXPECT_EQ(TerminalText::width(U'\u65E5'), 2);
    EXPECT_EQ(TerminalText::width(U'\u0301'), 0); // combining acute accent
    EXPECT_EQ(TerminalText::width(U'\t'), 0);
    EXPECT_EQ(TerminalText::columns("\xE6\x97\xA5\xE6\x9C\xAC!"), 5);
    EXPECT_EQ(TerminalText::columns("e\xCC\x81"), 1);
}
