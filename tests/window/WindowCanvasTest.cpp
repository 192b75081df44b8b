/*
 * Draws shapes and text with a WindowCanvas into an SDL surface in memory and reads the pixels
 * back to check fills, strokes, edges, clips and text boxes. The fixture gives each canvas test a
 * fresh white surface and fonts at scale 2. What goes to the canvas is in points and what is read
 * back is in pixels, so point 10 is pixel 20. The last test needs no surface: it asks WindowFonts
 * alone for widths and heights, which are points too.
 */
#include "device/window/WindowCanvas.h"
#include "core/InvalidOperationError.h"
#include "device/window/WindowFonts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Device;

namespace {

constexpr Color white{255, 255, 255, 255};
constexpr Color black{0, 0, 0, 255};
constexpr Color red{255, 0, 0, 255};
constexpr Color blue{0, 0, 255, 255};
constexpr Color green{0, 160, 0, 255};
constexpr Color yellow{255, 255, 0, 255};
constexpr Color magenta{255, 0, 255, 255};

class WindowCanvasTest : public testing::Test
{
protected:
    WindowFonts fonts{2};
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface};

    void SetUp() override
    {
        ASSERT_TRUE(surface);
        SDL_FillRect(surface.get(), nullptr, 0xffffffff);
    }

    Color pixel(int x, int y) const
    {
        // The pitch is in bytes and a pixel has four of them, so pitch / 4 is the step from one
        // row to the next. The shifts take the channels as ARGB8888 packs them, alpha highest.
        const auto value = static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
        return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 24)};
    }
};

std::string describe(Color c)
{
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// Compares channel by channel and leaves alpha out. The 8-bit channels widen to int before the
// subtraction, so 0 - 255 gives -255 and does not wrap.
bool near(Color a, Color b, int tolerance)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

} // namespace

TEST_F(WindowCanvasTest, ShapesCoverTheirPixelsAtScaleTwo)
{
    WindowCanvas canvas(*surface, fonts);
    canvas.fillRect({{10, 10}, {100, 50}}, red);
    canvas.fillRoundedRect({{10, 100}, {100, 50}}, 12, blue);
    canvas.strokeRoundedRect({{150, 100}, {100, 50}}, 8, 2, green);
    canvas.save();
    canvas.translate(200, 10);
    // The clip counts from the moved origin: points 200 to 250 across and 10 to 60 down, which are
    // pixels 400 to 500 and 20 to 120. The fill asks for twice that size, so only the clip can
    // stop it.
    canvas.clip({{0, 0}, {50, 50}});
    canvas.fillRect({{0, 0}, {100, 100}}, yellow);
    canvas.restore();
    canvas.fillRect({{300, 10}, {20, 20}}, magenta);
    canvas.fillRect({{10, 300}, {100, 20}}, {0, 0, 0, 128});
    // Point 10.25 is pixel 20.5: pixel 20 is half covered and comes out near 128, pixel 21 is
    // black and pixel 19 stays white.
    canvas.fillRect({{10.25, 400}, {50, 20}}, black);
    // A stroke half a pixel down: its outer and inner edges' rows are half covered.
    canvas.strokeRoundedRect({{150, 300.25}, {100, 50}}, 8, 2, green);
    // A stroke whose clip ends inside its hole.
    canvas.save();
    // The clip ends at pixel 420, between the stroke's left line at pixels 300 to 304 and its
    // right one at 496 to 500.
    canvas.clip({{150, 200}, {60, 60}});
    canvas.strokeRoundedRect({{150, 200}, {100, 50}}, 8, 2, green);
    canvas.restore();

    // Pixel coordinates are points times two.
    const struct
    {
        const char* what;
        int x, y;
        Color expected;
        // How far a channel may be off where blending gives a fraction. The stroke's upper line
        // from 600.5 to 604.5 covers rows 600 and 604 by half: green's 160 over white's 255 gives
        // 207.5.
        int tolerance;
    } cases[] = {
        {"inside the rectangle", 120, 70, red, 0},
        {"first pixel of the rectangle", 20, 20, red, 0},
        {"just left of the rectangle", 19, 70, white, 0},
        {"just right of the rectangle", 220, 70, white, 0},
        {"inside the rounded rectangle", 120, 250, blue, 0},
        {"on the rounded rectangle's straight edge", 20, 250, blue, 0},
        {"cut off by the rounded corner", 21, 201, white, 0},
        {"on the stroke's left edge", 301, 250, green, 0},
        {"on the stroke's inner side", 303, 250, green, 0},
        {"inside the stroke", 400, 250, white, 0},
        {"just inside the stroke's line", 305, 250, white, 0},
        {"on the stroke's right edge", 498, 250, green, 0},
        {"just right of the stroke", 500, 250, white, 0},
        {"on the stroke's bottom edge, in its middle", 400, 298, green, 0},
        {"a stroke's half covered outer row", 400, 600, {127, 207, 127, 255}, 1},
        {"the stroke's whole row under it", 400, 601, green, 0},
        {"the stroke's half covered inner row", 400, 604, {127, 207, 127, 255}, 1},
        {"inside that stroke", 400, 606, white, 0},
        {"on a clipped stroke's left edge", 301, 450, green, 0},
        {"on a clipped stroke's bottom edge, inside the clip", 400, 498, green, 0},
        {"a clipped stroke's right edge, outside the clip", 498, 450, white, 0},
        {"inside the clip, translated", 450, 70, yellow, 0},
        {"right of the clip", 520, 70, white, 0},
        {"below the clip", 450, 140, white, 0},
        {"after restore: origin and clip back", 620, 40, magenta, 0},
        {"not drawn at the translated origin after restore", 1020, 40, white, 0},
        {"half transparent black over white", 120, 620, {127, 127, 127, 255}, 1},
        {"half covered edge pixel", 20, 810, {128, 128, 128, 255}, 2},
        {"wholly covered pixel after it", 21, 810, black, 0},
        {"uncovered pixel before it", 19, 810, white, 0},
    };
    for (const auto& c : cases) {
        const Color seen = pixel(c.x, c.y);
        EXPECT_TRUE(near(seen, c.expected, c.tolerance))
            << c.what << " (" << c.x << "," << c.y << "): got " << describe(seen) << ", expected "
            << describe(c.expected);
    }
}

TEST_F(WindowCanvasTest, RoundedCornersAreAntiAliased)
{
    WindowCanvas canvas(*surface, fonts);
    canvas.fillRoundedRect({{10, 10}, {100, 100}}, 20, black);
    // Along the corner's diagonal the fill goes from white through greys to black.
    int partial = 0;
    // The arc has a radius of 40 pixels around (60,60), so the diagonal crosses it near i = 11. A
    // step along it is 1.4 pixels long: no grey pixel would mean a hard edge, more than three a
    // blurred one.
    for (int i = 0; i < 40; ++i) {
        const Color c = pixel(20 + i, 20 + i);
        partial += c.red > 10 && c.red < 245;
    }
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 3);
}

TEST_F(WindowCanvasTest, TextIsDrawnInsideItsMeasuredBox)
{
    WindowCanvas canvas(*surface, fonts);
    const Font font{17, FontWeight::Regular};
    const std::string text = "Hello, wörld";
    const Size size = canvas.metrics().measure(text, font);
    canvas.drawText(text, {20, 30}, font, black);

    int inside = 0, around = 0;
    for (int y = 40; y < 60 + static_cast<int>(2 * size.height) + 20; ++y) {
        for (int x = 20; x < 40 + static_cast<int>(2 * size.width) + 20; ++x) {
            const bool dark = pixel(x, y).red < 128;
            // The text starts at pixel (40,60) and its box is twice the measured size. The scan
            // goes 20 pixels further on each side, where a dark pixel means that more is drawn
            // than was measured.
            const bool inBox = x >= 40 && x < 40 + 2 * size.width && y >= 60 && y < 60 + 2 * size.height;
            (inBox ? inside : around) += dark;
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(around, 0);
}

TEST_F(WindowCanvasTest, TextIsClipped)
{
    WindowCanvas canvas(*surface, fonts);
    // The clip ends at pixel 60 and the text starts at pixel 40. The limit of 250 below also
    // counts faint greys past the clip.
    canvas.clip({{0, 0}, {30, 200}});
    canvas.drawText("MMMMMMMM", {20, 30}, {17, FontWeight::Bold}, black);
    int dark = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 60; x < 750; ++x) {
            dark += pixel(x, y).red < 250;
        }
    }
    EXPECT_EQ(dark, 0);
    EXPECT_LT(pixel(45, 75).red, 128) << "the part inside the clip is drawn";
}

// Texts no renderer would take: nothing to show, a NUL before the rest, controls among letters.
TEST_F(WindowCanvasTest, TextThatShowsNothingDrawsNothingAndControlsTakeNoRoom)
{
    WindowCanvas canvas(*surface, fonts);
    const Font font{17, FontWeight::Regular};
    // The string of NULs is made from a count, since a literal would end at the first one. The
    // last text ends in U+009B, a control of two bytes in UTF-8.
    for (const std::string& text : {std::string("\u200B"), std::string("\u200B\u200B\u2060"),
                                    std::string(3, '\0'), std::string("\x1b\x7f\xc2\x9b")}) {
        canvas.drawText(text, {20, 30}, font, black);
    }
    int dark = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 750; ++x) {
            dark += pixel(x, y).red < 250;
        }
    }
    EXPECT_EQ(dark, 0);
    // The length of 8 carries the text past its NUL. Only the NUL and the escape byte fall away;
    // the [2J after them is measured as ordinary characters.
    EXPECT_EQ(canvas.metrics().measure(std::string("a\0b\x1b[2Jc", 8), font).width,
              canvas.metrics().measure("ab[2Jc", font).width);
    canvas.drawText(std::string("\0abc", 4), {20, 30}, font, black);
    EXPECT_LT(pixel(45, 75).red, 128) << "what follows a NUL is drawn";
}

// A field of a pasted megabyte shows a window of its text: only that part is rendered, wherever the
// text starts (a field scrolled to its end starts far to the left).
TEST_F(WindowCanvasTest, OnlyWhatTheClipShowsOfALongTextIsRendered)
{
    WindowCanvas canvas(*surface, fonts);
    const Font font{17, FontWeight::Regular};
    const std::string text(400000, 'm');
    const double width = canvas.metrics().measure(text, font).width;
    ASSERT_GT(width, 1e6);
    canvas.clip({{100, 0}, {200, 200}});
    canvas.drawText(text, {100, 30}, font, black);
    // Starting at 300 - width puts the text's end on point 300, the clip's right edge at pixel
    // 600.
    canvas.drawText(text, {300 - width, 100}, font, black);
    int inside = 0, outside = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 750; ++x) {
            const bool dark = pixel(x, y).red < 128;
            (x >= 200 && x < 600 ? inside : outside) += dark;
        }
    }
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(outside, 0);
    // Counts the dark pixels of a box, x1 and y1 left out. Strips of 20 pixels at the clip's edges
    // show a gap there that the total over the clip would hide.
    const auto darkIn = [this](int x0, int x1, int y0, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                dark += pixel(x, y).red < 128;
            }
        }
        return dark;
    };
    EXPECT_GT(darkIn(200, 220, 60, 110), 20) << "the first text from the clip's left edge";
    EXPECT_GT(darkIn(580, 600, 200, 250), 20) << "the second text up to the clip's right edge, where it ends";
}

TEST_F(WindowCanvasTest, RestoreWithoutSaveIsRefused)
{
    WindowCanvas canvas(*surface, fonts);
    // A balanced pair first, so that the restore refused below is one too many and not just any
    // restore.
    canvas.save();
    canvas.restore();
    EXPECT_THROW(canvas.restore(), Platform::InvalidOperationError);
}

TEST(WindowFontsTest, MetricsFollowTextSizeAndWeight)
{
    const WindowFonts fonts(2);
    const Font regular{17, FontWeight::Regular};
    const Font bold{17, FontWeight::Bold};
    const Font large{34, FontWeight::Regular};

    EXPECT_EQ(fonts.measure("", regular).width, 0);
    EXPECT_GT(fonts.measure("", regular).height, 0) << "an empty line still has a height";
    const double one = fonts.measure("W", regular).width;
    EXPECT_GT(one, 5);
    EXPECT_LT(one, 30) << "points, not pixels";
    EXPECT_NEAR(fonts.measure("WW", regular).width, 2 * one, 0.5);
    EXPECT_GT(fonts.measure("Show alert", bold).width, fonts.measure("Show alert", regular).width);
    EXPECT_NEAR(fonts.measure("Show alert", large).width / fonts.measure("Show alert", regular).width, 2,
                0.1);
    EXPECT_GT(fonts.measure("é", regular).width, 0);
    EXPECT_EQ(fonts.lineHeight(regular), fonts.measure("x", regular).height);
    EXPECT_NEAR(fonts.lineHeight(large) / fonts.lineHeight(regular), 2, 0.15);
}
