/*
 * Checks that the headless display measures text by a fixed rule, keeps a clipboard, and offers
 * neither a waiter nor a screenshot.
 */
#include "device/HeadlessDisplay.h"
#include "core/InvalidOperationError.h"

#include <gtest/gtest.h>

using namespace Device;

TEST(HeadlessDisplay, MeasuresTextByCodePointsAndHasNoPixels)
{
    HeadlessDisplay display;
    const TextMetrics& metrics = display.textMetrics();
    struct Case
    {
        std::string text;
        Font font;
        double width;
    };
    // The width is code points times font size times 0.55, or 0.6 for bold: "abc" at 10 gives 3 *
    // 10 * 0.55 = 16.5, and "€ 1" in bold gives 3 * 10 * 0.6 = 18.
    const Case cases[] = {
        {"", {17, FontWeight::Regular}, 0},
        {"abc", {10, FontWeight::Regular}, 16.5},
        // Five code points in seven bytes.
        {"grüße", {20, FontWeight::Regular}, 55},
        {"€ 1", {10, FontWeight::Bold}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Size size = metrics.measure(c.text, c.font);
        EXPECT_DOUBLE_EQ(size.width, c.width);
        EXPECT_DOUBLE_EQ(size.height, 1.2 * c.font.size);
    }
    EXPECT_DOUBLE_EQ(metrics.lineHeight({15, FontWeight::Regular}), 18);

    EXPECT_EQ(display.name(), "headless");
    EXPECT_EQ(display.waiter(), nullptr);
    display.setClipboard("copied");
    EXPECT_EQ(display.clipboard(), "copied");
    EXPECT_THROW(display.screenshot("out.png"), Platform::InvalidOperationError);
}
