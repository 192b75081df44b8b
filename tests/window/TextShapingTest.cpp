// What the window canvas draws of text in other scripts, compared with reference renderings.
#include "core/TextBoundaries.h"
#include "device/window/LineLayout.h"
#include "device/window/ScreenPlacement.h"
#include "device/window/WindowCanvas.h"
#include "device/window/WindowFonts.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Device;

namespace {

constexpr Color black{0, 0, 0, 255};
constexpr Font font{17, FontWeight::Regular};
constexpr int width = 600, height = 60;
// "Marhaba" (hello): five letters that join, read from the right.
const std::string arabic = "\u0645\u0631\u062D\u0628\u0627";

// Which pixels of a drawing are ink.
using Mask = std::vector<bool>;

class TextShapingTest : public testing::Test
{
protected:
    WindowFonts fonts{2};

    // The canvas's drawing of each text at its x (points), as a mask.
    Mask drawn(const std::vector<std::pair<std::string, double>>& texts) const
    {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
        SDL_FillRect(surface.get(), nullptr, 0xffffffff);
        WindowCanvas canvas(*surface, fonts);
        for (const auto& [text, x] : texts) {
            canvas.drawText(text, {x, 4}, font, black);
        }
        Mask mask(width * height);
        for (int i = 0; i < width * height; ++i) {
            mask[i] = (static_cast<const std::uint32_t*>(surface->pixels)[i] & 0xff) < 128;
        }
        return mask;
    }

    // HarfBuzz's own shaping of the text, right to left, drawn glyph by glyph with FreeType at the
    // positions it gives: the same place as the canvas's text, a baseline at its ascent.
    Mask reference(const std::string& text) const
    {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        FT_Init_FreeType(&library);
        const char* const file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (FT_New_Face(library, file, 0, &face) != 0) {
            // A failure of the test, not a crash in the shaper.
            throw std::runtime_error(std::string("cannot open the reference font ") + file);
        }
        FT_Set_Pixel_Sizes(face, 0, 34);
        hb_font_t* shaper = hb_ft_font_create_referenced(face);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
        hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
        hb_buffer_set_script(buffer, HB_SCRIPT_ARABIC);
        hb_shape(shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
        Mask mask(width * height);
        const int baseline = 8 + fonts.ascent(font);
        double pen = 0;
        for (unsigned g = 0; g < count; ++g) {
            FT_Load_Glyph(face, info[g].codepoint, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int left =
                static_cast<int>(std::lround(pen + position[g].x_offset / 64.0)) + face->glyph->bitmap_left;
            const int top = baseline - face->glyph->bitmap_top;
            for (unsigned y = 0; y < bitmap.rows; ++y) {
                for (unsigned x = 0; x < bitmap.width; ++x) {
                    const int px = left + static_cast<int>(x), py = top + static_cast<int>(y);
                    if (px >= 0 && px < width && py >= 0 && py < height &&
                        bitmap.buffer[y * bitmap.pitch + x] >= 128) {
                        mask[py * width + px] = true;
                    }
                }
            }
            pen += position[g].x_advance / 64.0;
        }
        hb_buffer_destroy(buffer);
        hb_font_destroy(shaper);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return mask;
    }

    // Shared ink over all ink: 1 for the same drawing.
    static double overlap(const Mask& a, const Mask& b)
    {
        int both = 0, either = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            both += a[i] && b[i];
            either += a[i] || b[i];
        }
        return either == 0 ? 0 : static_cast<double>(both) / either;
    }
};

} // namespace

TEST_F(TextShapingTest, ArabicIsJoinedAndRunsRightToLeftAsHarfBuzzShapesIt)
{
    const Mask canvas = drawn({{arabic, 0}});
    EXPECT_GT(overlap(canvas, reference(arabic)), 0.9);

    // The letters one by one, left to right in the order they are stored: unjoined forms, in the
    // wrong order. The canvas must not look like that.
    std::vector<std::pair<std::string, double>> unjoined;
    double x = 0;
    for (const std::string letter : {"\u0645", "\u0631", "\u062D", "\u0628", "\u0627"}) {
        unjoined.emplace_back(letter, x);
        x += fonts.measure(letter, font).width;
    }
    EXPECT_LT(overlap(canvas, drawn(unjoined)), 0.5);

    // The caret before the first letter stands at the right end, the end at the left.
    const std::vector<double> carets = fonts.caretPositions(arabic, {0, arabic.size()}, font);
    EXPECT_NEAR(carets[0], fonts.measure(arabic, font).width, 0.01);
    EXPECT_NEAR(carets[1], 0, 0.01);
}

TEST_F(TextShapingTest, MixedDirectionsKeepEachRunInItsOwnOrder)
{
    // "abc " then the Arabic word then " xyz": Latin on both sides, the Arabic between them.
    const std::string mixed = "abc " + arabic + " xyz";
    const std::size_t arabicStart = 4, arabicEnd = 4 + arabic.size();
    const std::vector<double> carets =
        fonts.caretPositions(mixed, {0, 3, arabicStart, arabicEnd, mixed.size()}, font);
    const double latin = fonts.measure("abc ", font).width;
    EXPECT_NEAR(carets[0], 0, 0.01);
    EXPECT_LT(carets[1], latin);
    // Logically first of the Arabic, visually its right end.
    EXPECT_NEAR(carets[2], latin + fonts.measure(arabic, font).width, 0.5);
    EXPECT_NEAR(carets[4], fonts.measure(mixed, font).width, 0.01);
}

TEST_F(TextShapingTest, OtherScriptsAndEmojiComeFromFallbackFontsNotTheMissingGlyphBox)
{
    const FontFace& main = fonts.primary(font);
    // Han, Hangul, an emoji; then a letter of each script of South and South-East Asia and of Ethiopia
    // that a person may type (Devanagari, Bengali, Tamil, Sinhala, Thai, Myanmar, Khmer, Tibetan, Ethiopic).
    for (const char32_t character : {U'\u4E2D', U'\uD55C', U'\U0001F600', U'\u0928', U'\u0995', U'\u0BA4',
                                     U'\u0DC3', U'\u0E2A', U'\u1019', U'\u1781', U'\u0F56', U'\u1230'}) {
        const FontFace& face = fonts.faceFor(character, font);
        EXPECT_NE(&face, &main) << "U+" << std::hex << static_cast<unsigned>(character);
        EXPECT_NE(FT_Get_Char_Index(face.face, character), 0u);
    }
    // Drawn, none is the main font's missing-glyph box.
    const Mask box = drawn({{"\U000E0FFF", 0}}); // a code point no font has
    for (const char* text : {"\u4E2D", "\U0001F600", "\u0928\u092E\u0938\u094D\u0924\u0947",
                             "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"}) {
        EXPECT_LT(overlap(drawn({{text, 0}}), box), 0.5) << text;
    }
    // The emoji is in colour.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    SDL_FillRect(surface.get(), nullptr, 0xffffffff);
    WindowCanvas(*surface, fonts).drawText("\U0001F600", {0, 4}, font, black);
    int coloured = 0;
    for (int i = 0; i < width * height; ++i) {
        const std::uint32_t p = static_cast<const std::uint32_t*>(surface->pixels)[i];
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        coloured += std::abs(r - b) > 60 || std::abs(r - g) > 60;
    }
    EXPECT_GT(coloured, 100) << "a yellow face, not a black outline";
}

// A character followed by U+FE0F asks for its emoji presentation: drawn from the colour font, though
// the main font has a plain drawing of it; without the selector it stays the main font's, in the
// text's colour.
TEST_F(TextShapingTest, VariationSelector16PicksTheColourEmojiFace)
{
    // Pixels of the text drawn in black on white: those far from grey, and those clearly red.
    const auto drawnColours = [&](const std::string& text) {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
        SDL_FillRect(surface.get(), nullptr, 0xffffffff);
        WindowCanvas(*surface, fonts).drawText(text, {0, 4}, font, black);
        std::pair<int, int> counts{0, 0};
        for (int i = 0; i < width * height; ++i) {
            const std::uint32_t p = static_cast<const std::uint32_t*>(surface->pixels)[i];
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            counts.first += std::abs(r - b) > 60 || std::abs(r - g) > 60;
            counts.second += r > 150 && g < 90 && b < 90;
        }
        return counts;
    };
    EXPECT_GT(drawnColours("\u2764\uFE0F").second, 100) << "the heart is red";
    for (const char* text :
         {"\u263A\uFE0F", "\u2708\uFE0F", "\u2600\uFE0F", "1\uFE0F\u20E3", "\u2764\uFE0F\u200D\U0001F525"}) {
        EXPECT_GT(drawnColours(text).first, 100) << text << " in colour";
    }
    for (const char* text : {"\u263A", "\u2708", "\u2600", "1"}) {
        EXPECT_EQ(drawnColours(text).first, 0) << text << " stays the main font's, in black";
    }
}

// Every size of a font file is shaped on the file's one HarfBuzz face: the glyphs and their places
// are exactly those of HarfBuzz over a FreeType face of that size alone, at each size, in each
// weight and for a colour emoji's bitmap strike (placed at its scale to the size asked for).
TEST_F(TextShapingTest, EverySizeShapesAsHarfBuzzOverItsOwnFreeTypeFace)
{
    const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/";
    const struct
    {
        std::string text;
        Font font;
        std::string file;
        bool rightToLeft = false;
    } cases[] = {
        {"AVAWAY Tavre 0,50 fi", {17, FontWeight::Regular}, dejaVu + "DejaVuSans.ttf"},
        {"AVAWAY Tavre 0,50 fi", {13, FontWeight::Regular}, dejaVu + "DejaVuSans.ttf"},
        {"AVAWAY Tavre 0,50 fi", {11.5, FontWeight::Regular}, dejaVu + "DejaVuSans.ttf"},
        {"Show alert", {17, FontWeight::Bold}, dejaVu + "DejaVuSans-Bold.ttf"},
        {arabic, {17, FontWeight::Regular}, dejaVu + "DejaVuSans.ttf", true},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1EB\U0001F1F7",
         {17, FontWeight::Regular},
         "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"},
    };
    for (const auto& c : cases) {
        // One WindowFonts for all the cases: a size after the first is another size of a file already open.
        const ShapedLine& line = fonts.shape(c.text, c.font, c.rightToLeft);
        const int pixels = static_cast<int>(std::lround(c.font.size * fonts.scale()));
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        ASSERT_EQ(FT_New_Face(library, c.file.c_str(), 0, &face), 0) << c.file;
        double scale = 1;
        if (FT_IS_SCALABLE(face)) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
        } else {
            ASSERT_EQ(FT_Select_Size(face, 0), 0);
            scale = pixels / (face->available_sizes[0].y_ppem / 64.0);
        }
        hb_font_t* shaper = hb_ft_font_create_referenced(face);
        hb_ft_font_set_load_flags(shaper, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | FT_LOAD_COLOR);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, c.text.data(), static_cast<int>(c.text.size()), 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
        ASSERT_EQ(line.glyphs.size(), count) << c.text;
        double pen = 0;
        for (unsigned g = 0; g < count; ++g) {
            EXPECT_EQ(line.glyphs[g].index, info[g].codepoint) << c.text << " glyph " << g;
            EXPECT_DOUBLE_EQ(line.glyphs[g].x, (pen + position[g].x_offset) * scale / 64)
                << c.text << " at " << c.font.size << " pt, glyph " << g;
            pen += position[g].x_advance;
        }
        EXPECT_DOUBLE_EQ(line.width, pen * scale / 64) << c.text << " at " << c.font.size << " pt";
        hb_buffer_destroy(buffer);
        hb_font_destroy(shaper);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
}

// A long line drawn at another scale than the fonts measure it (a window at its own pixel density):
// its last glyph's ink ends as far from the caret after it as a lone m's does. Each line shaped
// again at the canvas's pixel size drifted from the carets, by 7 characters at 100,000.
TEST_F(TextShapingTest, TheGlyphsOfALongLineEndWhereItsCaretSaysAtAnyScale)
{
    std::string text;
    for (unsigned word = 0; text.size() < 100000; ++word) {
        text += std::string(2 + word * 7919 % 8, static_cast<char>('a' + word * 31 % 26)) + " ";
    }
    text += "m";
    for (const double scale : {1.0, 1.37, 2.0}) {
        SCOPED_TRACE(scale);
        // The rightmost ink of the text drawn with its end at 100 points from the left.
        const auto inkEnd = [&](const std::string& line) {
            std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
                SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                SDL_FreeSurface);
            SDL_FillRect(surface.get(), nullptr, 0xffffffff);
            const ScreenPlacement placement({width / scale, height / scale}, scale, 0, 0);
            WindowCanvas canvas(*surface, fonts, placement, placement.bounds());
            canvas.drawText(line, {100 - fonts.caretPositions(line, {line.size()}, font)[0], 4}, font, black);
            int rightmost = -1;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if ((static_cast<const std::uint32_t*>(surface->pixels)[y * width + x] & 0xff) < 128) {
                        rightmost = std::max(rightmost, x);
                    }
                }
            }
            return rightmost;
        };
        EXPECT_NEAR(inkEnd(text), inkEnd("m"), 1);
    }
}

// A cluster of e and 60,000 accents is shaped in pieces of 30 marks: all of it drawn at the e, and
// the caret after it where the e ends, as for e with one accent.
TEST_F(TextShapingTest, ACharacterWithVeryManyMarksIsShapedInBoundedPieces)
{
    std::string marks = "e";
    for (int i = 0; i < 60000; ++i) {
        marks += "\u0301";
    }
    const ShapedLine& shaped = fonts.shape(marks, font, false);
    EXPECT_GE(shaped.glyphs.size(), 60000u); // the first accent may be composed with the e
    const double e = fonts.measure("e", font).width * fonts.scale();
    for (const ShapedLine::Glyph& glyph : shaped.glyphs) {
        ASSERT_GE(glyph.x, -e);
        ASSERT_LE(glyph.x, e);
    }
    EXPECT_NEAR(fonts.caretPositions(marks, {marks.size()}, font)[0],
                fonts.caretPositions("e\u0301", {3}, font)[0], 0.01);
}

// A long line that runs right to left is laid out in pieces from the right: its carets go leftwards
// through the whole text, across the pieces' ends, from its width at the start to 0 at its end.
TEST_F(TextShapingTest, ALongRightToLeftLineRunsLeftwardsThroughAllItsPieces)
{
    std::string text;
    for (unsigned word = 0; text.size() < 3 * LineLayout::maximumBytes; ++word) {
        text += arabic.substr(0, 2 * (1 + word % 5)) + " ";
    }
    ASSERT_GT(LineLayout::cuts(text).size(), 2u);
    const std::vector<std::size_t> offsets =
        Platform::TextBoundaries::of(Platform::TextBoundaries::Unit::Character, text);
    const std::vector<double> carets = fonts.caretPositions(text, offsets, font);
    EXPECT_NEAR(carets.front(), fonts.measure(text, font).width, 0.01);
    EXPECT_NEAR(carets.back(), 0, 0.01);
    for (std::size_t i = 1; i < carets.size(); ++i) {
        ASSERT_LT(carets[i], carets[i - 1]) << "before byte " << offsets[i];
    }
}
