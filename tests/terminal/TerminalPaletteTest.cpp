#include "device/terminal/TerminalPalette.h"

#include <gtest/gtest.h>

using namespace Device;

TEST(TerminalPalette, FindsTheNearestColourOfEachPalette)
{
    struct Case
    {
        Color color;
        int on8, on16, on256;
    };
    const Case cases[] = {
        {{0, 122, 255, 255}, 4, 12, 33}, // the tint stays blue, never cyan
        {{255, 255, 255, 255}, 7, 15, 231}, {{0, 0, 0, 255}, 0, 0, 16},
        {{142, 142, 147, 255}, 7, 7, 246}, // a grey stays grey
        {{255, 59, 48, 255}, 1, 9, 203},   // red
        {{52, 199, 89, 255}, 2, 2, 77},    // green
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.color.red) + "," + std::to_string(c.color.green) + "," +
                     std::to_string(c.color.blue));
        EXPECT_EQ(TerminalPalette(8).nearest(c.color), c.on8);
        EXPECT_EQ(TerminalPalette(16).nearest(c.color), c.on16);
        EXPECT_EQ(TerminalPalette(256).nearest(c.color), c.on256);
    }
}

TEST(TerminalPalette, TellsWhatATerminalWithoutColoursMustShowDifferently)
{
    EXPECT_FALSE(TerminalPalette(0).hasColors());
    EXPECT_TRUE(TerminalPalette(8).hasColors());
    EXPECT_TRUE(TerminalPalette::isDark({0, 122, 255, 255}));
    EXPECT_TRUE(TerminalPalette::isDark({0, 0, 0, 255}));
    EXPECT_FALSE(TerminalPalette::isDark({255, 255, 255, 255}));
    EXPECT_FALSE(TerminalPalette::isDark({153, 153, 153, 255})); // white dimmed behind an alert
    EXPECT_TRUE(TerminalPalette::isVivid({0, 122, 255, 255}));
    EXPECT_FALSE(TerminalPalette::isVivid({142, 142, 147, 255}));
    EXPECT_FALSE(TerminalPalette::isVivid({0, 0, 0, 255}));
}
