#include "device/terminal/VisualLine.h"

#include "core/TextBoundaries.h"
#include "support/BidiLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Device::VisualLine;

namespace {

// The characters as shown, left to right, each with its marks.
std::string shown(std::string_view text, const VisualLine& line)
{
    std::string visual;
    for (const VisualLine::Character& c : line.characters()) {
        visual += text.substr(c.start, c.end - c.start);
    }
    return visual;
}

} // namespace

// Runs that go right to left are shown reversed, each character with its marks, and the caret
// stands after the character before it, or before the one after it where that one is embedded
// deeper: between Latin and Hebrew at the Hebrew's right end, after the Hebrew at its left end.
TEST(VisualLine, ShowsRightToLeftRunsReversedWithTheCaretBesideTheCharacterItFollows)
{
    struct Case
    {
        std::string text;
        std::string visual;
        // The caret's column before each byte offset that begins a character, and at the end.
        std::vector<std::pair<std::size_t, int>> carets;
    };
    const Case cases[] = {
        {"abc", "abc", {{0, 0}, {1, 1}, {3, 3}}},
        // "ab " then Hebrew alef, bet, gimel, then " cd", in a line that runs left to right.
        {"ab \u05D0\u05D1\u05D2 cd",
         "ab \u05D2\u05D1\u05D0 cd",
         {{0, 0}, {2, 2}, {3, 6}, {5, 5}, {7, 4}, {9, 3}, {10, 7}, {12, 9}}},
        // All Hebrew: the line runs right to left, its end at the left.
        {"\u05D0\u05D1", "\u05D1\u05D0", {{0, 2}, {2, 1}, {4, 0}}},
        // A mark stays with its letter.
        {"\u05D0\u05B8\u05D1", "\u05D1\u05D0\u05B8", {{0, 2}, {4, 1}, {6, 0}}},
        // Arabic among Latin, with a number that goes with the Arabic.
        {"x \u0645\u0631 1 y", "x 1 \u0631\u0645 y", {{0, 0}, {2, 6}, {4, 5}, {7, 2}, {8, 3}, {9, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const VisualLine line(c.text);
        EXPECT_EQ(shown(c.text, line), c.visual);
        for (const auto& [offset, column] : c.carets) {
            EXPECT_EQ(line.caretColumn(offset), column) << "before byte " << offset;
        }
    }
}

// Each column from the line's left end to its right end is the caret's place before one character
// boundary, in the order every display shows them.
TEST(VisualLine, GivesEachPlaceOnTheLineOneCharacterBoundary)
{
    for (const TestSupport::BidiLine& bidi : TestSupport::bidiLines()) {
        SCOPED_TRACE(bidi.what);
        const VisualLine line(bidi.text);
        const std::vector<std::size_t> boundaries =
            Platform::TextBoundaries::of(Platform::TextBoundaries::Unit::Character, bidi.text);
        std::vector<std::size_t> atColumn(boundaries.size(), boundaries.size());
        for (std::size_t i = 0; i < boundaries.size(); ++i) {
            const int column = line.caretColumn(boundaries[i]);
            ASSERT_TRUE(column >= 0 && static_cast<std::size_t>(column) < boundaries.size()) << column;
            EXPECT_EQ(atColumn[column], boundaries.size()) << "two boundaries at column " << column;
            atColumn[column] = i;
        }
        EXPECT_EQ(atColumn, bidi.leftToRight);
    }
}
