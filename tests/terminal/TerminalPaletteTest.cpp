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

// A text never takes its background's colour: where the nearest colours meet (light greys on white
// with eight colours, as the Linux console has), it stands out in black or white, dimmed.
TEST(TerminalPalette, GivesEachTextAColourOtherThanItsBackground)
{
    const Color white{255, 255, 255, 255}, placeholder{0xA0, 0xA0, 0xA8, 255}, track{0xD1, 0xD1, 0xD6, 255},
        text{0x1C, 0x1C, 0x1E, 255}, tint{0, 122, 255, 255}, navy{0, 0, 0x40, 255};
    struct Case
    {
        int colors;
        Color foreground, background;
        int expectedForeground, expectedBackground;
        bool dimmed;
    };
    const Case cases[] = {
        {8, placeholder, white, 0, 7, true}, {8, track, white, 0, 7, true},
        {8, text, white, 0, 7, false},       {8, tint, white, 4, 7, false},
        {8, text, navy, 7, 0, true},         {16, track, white, 0, 15, true},
        {16, white, white, 0, 15, true},     {256, track, white, 252, 231, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colors) + " colours, " + std::to_string(c.foreground.red));
        const TerminalPalette::Pair pair = TerminalPalette(c.colors).pair(c.foreground, c.background);
        EXPECT_EQ(pair.foreground, c.expectedForeground);
        EXPECT_EQ(pair.background, c.expectedBackground);
        EXPECT_EQ(pair.dimmed, c.dimmed);
    }
    // The terminal's own colours stay its own.
    const TerminalPalette::Pair own = TerminalPalette(8).pair(std::nullopt, std::nullopt);
    EXPECT_EQ(own.foreground, -1);
    EXPECT_EQ(own.background, -1);
}
