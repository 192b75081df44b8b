// Where a long line is cut into pieces to be shaped: only between characters as a reader sees
// them, into pieces of bounded size, and so that an edit moves only the cuts near it.
#include "device/window/LineLayout.h"
#include "core/TextBoundaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

using Device::LineLayout;

namespace {

// Words of two to nine letters from the alphabet's letters (UTF-8 strings), a space between them.
std::string prose(std::size_t bytes, const std::vector<std::string>& letters, bool spaces = true)
{
    std::mt19937 random(7);
    std::string text;
    while (text.size() < bytes) {
        const int length = std::uniform_int_distribution<int>(2, 9)(random);
        for (int i = 0; i < length; ++i) {
            text += letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
        }
        if (spaces) {
            text += ' ';
        }
    }
    return text;
}

std::string repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes) {
        text += piece;
    }
    return text;
}

struct Text
{
    const char* name;
    std::string text;
};

const std::vector<Text>& longTexts()
{
    static const std::vector<Text> texts{
        {"Latin", prose(100000, {"a", "b", "c", "d", "e", "f", "g", "h", "n", "o", "s", "t"})},
        {"NoSpaces", std::string(100000, 'a')},
        {"Ideographs", prose(100000, {"\u4E2D", "\u6587", "\u5B57", "\u3002", "\u3042"}, false)},
        {"Arabic", prose(100000, {"\u0645", "\u0631", "\u062D", "\u0628", "\u0627"})},
        {"AccentedByMarks", prose(100000, {"e\u0301", "a\u0300\u0323", "o\u0302", "n"})},
        {"Jamo", repeated("\u1112\u1161\u11AB\u1100\u1173\u11AF ", 100000)},
        {"Families", repeated("\U0001F468\u200D\U0001F469\u200D\U0001F467", 100000)},
        {"Flags", repeated("\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", 100000)},
        {"SkinTones", repeated("\U0001F44B\U0001F3FD", 100000)},
    };
    return texts;
}

std::vector<std::string> piecesOf(const std::string& text)
{
    const std::vector<std::size_t> cuts = LineLayout::cuts(text);
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        pieces.push_back(text.substr(cuts[i], (i + 1 < cuts.size() ? cuts[i + 1] : text.size()) - cuts[i]));
    }
    return pieces;
}

TEST(LineLayoutTest, ALineThatFitsOnePieceIsNotCut)
{
    for (const std::string& text :
         {std::string(), std::string("hello"), std::string(LineLayout::wholeBytes, 'a')}) {
        EXPECT_EQ(LineLayout::cuts(text), std::vector<std::size_t>{0});
    }
}

TEST(LineLayoutTest, CutsFallBetweenCharactersAndKeepPiecesBounded)
{
    for (const Text& t : longTexts()) {
        SCOPED_TRACE(t.name);
        const std::vector<std::size_t> characters =
            Platform::TextBoundaries::of(Platform::TextBoundaries::Unit::Character, t.text);
        const std::vector<std::size_t> cuts = LineLayout::cuts(t.text);
        ASSERT_GT(cuts.size(), 1u);
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            EXPECT_TRUE(std::binary_search(characters.begin(), characters.end(), cuts[i])) << cuts[i];
            const std::size_t end = i + 1 < cuts.size() ? cuts[i + 1] : t.text.size();
            EXPECT_GT(end, cuts[i]);
            // Past the maximum, a piece ends at the first boundary that follows.
            EXPECT_LE(end - cuts[i], LineLayout::maximumBytes + 32) << cuts[i];
        }
    }
}

TEST(LineLayoutTest, ACharacterOfAnyLengthStaysInOnePiece)
{
    const std::string marks = "e" + repeated("\u0301", 120000);
    EXPECT_EQ(LineLayout::cuts(marks), std::vector<std::size_t>{0});
    const std::string between = std::string(5000, 'a') + marks + std::string(5000, 'b');
    for (std::size_t cut : LineLayout::cuts(between)) {
        EXPECT_TRUE(cut <= 5000 || cut >= 5000 + marks.size()) << cut;
    }
}

// An edit anywhere leaves every piece but the few around it as it was, so that laying the line out
// again reshapes only those: also in text without spaces from few letters, where short stretches
// repeat.
TEST(LineLayoutTest, AnEditChangesOnlyThePiecesAroundIt)
{
    for (const Text& t : longTexts()) {
        SCOPED_TRACE(t.name);
        const std::vector<std::string> before = piecesOf(t.text);
        for (const std::size_t at : {std::size_t{0}, t.text.size() / 3, t.text.size() - 1}) {
            std::string edited = t.text;
            // At a character boundary, so that the text stays the same characters around it.
            const std::vector<std::size_t> characters =
                Platform::TextBoundaries::of(Platform::TextBoundaries::Unit::Character, edited);
            edited.insert(*std::lower_bound(characters.begin(), characters.end(), at), "xy ");
            const std::set<std::string> known(before.begin(), before.end());
            int changed = 0;
            for (const std::string& piece : piecesOf(edited)) {
                changed += known.count(piece) == 0;
            }
            // The piece it falls in, cut anew at most twice, and the one after it when the cut
            // between them goes.
            EXPECT_LE(changed, 4) << "an insert at " << at;
        }
    }
}

// Three pieces of 10, 20 and 30 pixels, from the left, or from the right as a right-to-left line
// lays them.
TEST(LineLayoutTest, ThePiecesThatReachIntoAStretchOfTheLineGiveItsBytes)
{
    struct Case
    {
        bool rightToLeft;
        double x0, x1;
        std::pair<std::size_t, std::size_t> bytes;
    };
    for (const Case c : {
             Case{false, 0, 5, {0, 100}},
             Case{false, 12, 29, {100, 300}},
             Case{false, 12, 31, {100, 600}},
             Case{false, 55, 80, {300, 600}},
             Case{false, 61, 80, {600, 600}},
             Case{true, 0, 5, {300, 600}},
             Case{true, 35, 45, {100, 300}},
             Case{true, 55, 60, {0, 100}},
         }) {
        SCOPED_TRACE(testing::Message() << c.rightToLeft << " " << c.x0 << " " << c.x1);
        LineLayout line;
        line.rightToLeft = c.rightToLeft;
        line.width = 60;
        line.pieces = {{0, 100, 0, 10}, {100, 300, 10, 20}, {300, 600, 30, 30}};
        if (c.rightToLeft) {
            line.pieces = {{0, 100, 50, 10}, {100, 300, 30, 20}, {300, 600, 0, 30}};
        }
        EXPECT_EQ(line.bytesBetween(c.x0, c.x1), c.bytes);
        EXPECT_EQ(line.pieceAt(0).start, 0u);
        EXPECT_EQ(line.pieceAt(150).start, 100u);
        EXPECT_EQ(line.pieceAt(300).start, 300u);
        EXPECT_EQ(line.pieceAt(600).start, 300u) << "the end, in the last piece";
    }
}

} // namespace
