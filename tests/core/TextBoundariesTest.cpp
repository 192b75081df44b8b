/*
 * Checks where UTF-8 text divides into characters, words and lines, which direction it reads in,
 * and how UTF-8 itself is decoded, encoded and measured. Positions are byte offsets, not character
 * counts, so a three-byte letter moves the next boundary by three. Most tests are tables of inputs
 * and expected values, and they share no state.
 */
#include "core/TextBoundaries.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Platform::TextBoundaries;
using Platform::Utf8;
using Unit = TextBoundaries::Unit;
using Offsets = std::vector<std::size_t>;

namespace {

// The expected offsets include both ends of the text: "hi, you" by words is {0, 2, 3, 4, 7}, for
// "hi", the comma, the space and "you". Empty text has the single boundary 0.
struct BoundaryCase
{
    // Also the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    Unit unit;
    std::string text;
    Offsets expected;
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const BoundaryCase& c, std::ostream* os)
{
    *os << c.name;
}

class Boundaries : public ::testing::TestWithParam<BoundaryCase>
{
};

TEST_P(Boundaries, FallWhereAReaderDividesTheText)
{
    EXPECT_EQ(TextBoundaries::of(GetParam().unit, GetParam().text), GetParam().expected);
}

// 👨‍👩‍👧 is man ZWJ woman ZWJ girl: 4 + 3 + 4 + 3 + 4 bytes. 🇫🇷 is two regional indicators.
// 한 as conjoining jamo is three code points of three bytes each.
INSTANTIATE_TEST_SUITE_P(
    Cases, Boundaries,
    ::testing::Values(BoundaryCase{"empty", Unit::Character, "", {0}},
                      BoundaryCase{"ascii", Unit::Character, "ab", {0, 1, 2}},
                      BoundaryCase{"familyEmojiIsOneCharacter",
                                   Unit::Character,
                                   "a\U0001F468\u200D\U0001F469\u200D\U0001F467b",
                                   {0, 1, 19, 20}},
                      BoundaryCase{"combiningMarkStaysWithItsBase", Unit::Character, "e\u0301x", {0, 3, 4}},
                      BoundaryCase{
                          "conjoiningJamoAreOneSyllable", Unit::Character, "\u1112\u1161\u11ABa", {0, 9, 10}},
                      BoundaryCase{"flagsPairTheirIndicators",
                                   Unit::Character,
                                   "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA",
                                   {0, 8, 16}},
                      BoundaryCase{"crlfIsOneCharacter", Unit::Character, "a\r\nb", {0, 1, 3, 4}},
                      BoundaryCase{"wordsAndPunctuation", Unit::Word, "hi, you", {0, 2, 3, 4, 7}},
                      BoundaryCase{"apostropheInsideAWord", Unit::Word, "don't go", {0, 5, 6, 8}},
                      BoundaryCase{"linesBreakAfterSpaces", Unit::Line, "one two", {0, 4, 7}},
                      BoundaryCase{"linesBreakBetweenIdeographs", Unit::Line, "\u4E2D\u6587", {0, 3, 6}},
                      BoundaryCase{"noBreakBeforeClosingPunctuation", Unit::Line, "a\u3002b", {0, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// The segments cover the text without gaps, and the flag marks those that are words; digits count,
// so "42" is one. Empty text gives no segment at all, while the boundaries of empty text still
// hold 0.
TEST(TextBoundariesTest, WordSegmentsTellWordsFromWhatLiesBetween)
{
    using Segment = TextBoundaries::Segment;
    EXPECT_EQ(TextBoundaries::wordSegments("hi, 42"),
              (std::vector<Segment>{{0, 2, true}, {2, 3, false}, {3, 4, false}, {4, 6, true}}));
    EXPECT_TRUE(TextBoundaries::wordSegments("").empty());
}

// Digits and spaces are not strong, so "12 " is passed over and the Hebrew after it decides. Once
// a strong letter is found the rest has no say: Arabic after "abc" changes nothing. Text without a
// strong letter is not right to left.
TEST(TextBoundariesTest, DirectionIsTheFirstStrongCharacters)
{
    EXPECT_TRUE(TextBoundaries::isRightToLeft("\u0645\u0631\u062D\u0628\u0627 abc"));
    EXPECT_TRUE(TextBoundaries::isRightToLeft("12 \u05E9\u05DC\u05D5\u05DD"));
    EXPECT_FALSE(TextBoundaries::isRightToLeft("abc \u0645\u0631\u062D\u0628\u0627"));
    EXPECT_FALSE(TextBoundaries::isRightToLeft(""));
}

TEST(TextBoundariesTest, RightToLeftIsFoundAnywhereInTheText)
{
    // Bytes beyond ASCII are not enough: the accented letter and the ideograph here both read left
    // to right.
    EXPECT_FALSE(TextBoundaries::hasRightToLeft("hello, w\xC3\xB6rld \xE6\x97\xA5 1234"));
    EXPECT_TRUE(TextBoundaries::hasRightToLeft("a \u05D0"));
    EXPECT_TRUE(TextBoundaries::hasRightToLeft("\u0645"));
    EXPECT_TRUE(TextBoundaries::hasRightToLeft("a\u202Eb")); // a right-to-left override
    EXPECT_FALSE(TextBoundaries::hasRightToLeft(""));
}

// The controls are C0, DEL and C1, and nothing next to them.
// "abc " then Arabic (two bytes a letter) then " def": the runs as a line shows them, left to right.
TEST(TextBoundariesTest, VisualRunsFollowTheBidiAlgorithmInTheParagraphsDirection)
{
    using Paragraph = TextBoundaries::Paragraph;
    using Run = TextBoundaries::DirectionRun;
    // 18 bytes: "abc " is 0 to 4, five Arabic letters of two bytes are 4 to 14, and " def" is 14
    // to 18.
    const std::string mixed = "abc \u0645\u0631\u062D\u0628\u0627 def";
    struct Case
    {
        const char* what;
        std::string text;
        Paragraph paragraph;
        // In the order shown on the line, so offsets may run backwards: in the right-to-left
        // paragraph "def" (15 to 18) comes first and "abc" (0 to 3) last, and both spaces join the
        // Arabic run, 3 to 15. The last number is the embedding level, odd for right to left.
        // Empty text still gives one empty run with the paragraph's direction.
        std::vector<Run> runs;
    };
    const Case cases[] = {
        {"Latin alone", "abc", Paragraph::FirstStrong, {{0, 3, false}}},
        {"Arabic inside Latin",
         mixed,
         Paragraph::FirstStrong,
         {{0, 4, false, 0}, {4, 14, true, 1}, {14, 18, false, 0}}},
        {"the same in a right-to-left paragraph",
         mixed,
         Paragraph::RightToLeft,
         {{15, 18, false, 2}, {3, 15, true, 1}, {0, 3, false, 2}}},
        {"a byte that is not UTF-8 stays in its run",
         "a\xFF"
         "b",
         Paragraph::LeftToRight,
         {{0, 3, false}}},
        {"nothing", "", Paragraph::RightToLeft, {{0, 0, true, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextBoundaries::visualRuns(c.text, c.paragraph), c.runs) << c.what;
    }
}

TEST(Utf8Test, ControlsAreTheC0AndC1SetsAndDelete)
{
    // Pairs on either side of each edge: 0x1F and 0x20, 0x7E and 0x7F, 0x9F and 0xA0. Invisible
    // characters such as 0x200B or 0xFEFF are not controls.
    const std::pair<char32_t, bool> cases[] = {
        {0x00, true},  {0x09, true},    {0x1B, true},    {0x1F, true},    {0x20, false},
        {0x7E, false}, {0x7F, true},    {0x80, true},    {0x85, true},    {0x9F, true},
        {0xA0, false}, {0x200B, false}, {0x2028, false}, {0xFEFF, false}, {0x1F600, false},
    };
    for (const auto& [character, control] : cases) {
        // The cast prints the code as a number, in hex like the table.
        EXPECT_EQ(Utf8::isControl(character), control) << std::hex << static_cast<unsigned>(character);
    }
}

// A truncated sequence becomes one replacement character as a whole, but the overlong form gives
// one for each of its two bytes and the surrogate one for each of its three, hence five after the
// "b". The literals are split because "a" and "b" would otherwise be read as further hex digits of
// the escape before them.
TEST(Utf8Test, IllFormedBytesBecomeReplacementCharactersAndTheRestIsKept)
{
    EXPECT_EQ(Utf8::decode("a\xC3\xA9\xF0\x9F\x98\x80"), U"a\u00E9\U0001F600");
    // A stray continuation, a truncated sequence, an overlong form and a surrogate.
    EXPECT_EQ(Utf8::decode("\x80"
                           "a\xE2\x82"
                           "b\xC0\xAF\xED\xA0\x80"),
              U"\uFFFD"
              "a\uFFFD"
              "b\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
    // A replacement character already in the text is well-formed and stays as it is; only the 0xFF
    // is replaced.
    EXPECT_EQ(Utf8::valid("ok \xFF \xEF\xBF\xBD"), "ok \xEF\xBF\xBD \xEF\xBF\xBD");
    EXPECT_EQ(Utf8::codePointCount("a\xC3\xA9\xFF"), 3u);
    EXPECT_EQ(Utf8::encode(U'\U0001F600'), "\xF0\x9F\x98\x80");
    // A surrogate and a value past 0x10FFFF have no UTF-8 form, so both encode as the replacement
    // character.
    EXPECT_EQ(Utf8::encode(0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::encode(0x110000), "\xEF\xBF\xBD");
}

TEST(Utf8Test, FindsWhereACharacterStartsAndHowLongItIs)
{
    const std::string text = "a\xE2\x82\xAC\xF0\x9F\x98\x80"; // a € 😀
    // One entry per offset, the end included: 2 and 3 lie inside the euro sign and go back to 1, 5
    // to 7 go back to 4, and 8, the end of the text, is its own start.
    const std::size_t starts[] = {0, 1, 1, 1, 4, 4, 4, 4, 8};
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
        EXPECT_EQ(Utf8::characterStart(text, offset), starts[offset]) << offset;
    }
    EXPECT_EQ(Utf8::sequenceLength('a'), 1u);
    EXPECT_EQ(Utf8::sequenceLength(0xC3), 2u);
    EXPECT_EQ(Utf8::sequenceLength(0xE2), 3u);
    EXPECT_EQ(Utf8::sequenceLength(0xF0), 4u);
    // Bytes that begin no sequence: continuations (0x80 to 0xBF), 0xC0 and 0xC1, which could only
    // start overlong forms, and 0xF5 upwards, which would pass 0x10FFFF. The length 0 tells them
    // from real leads.
    for (unsigned char noLead : {0x80, 0xBF, 0xC0, 0xC1, 0xF5, 0xFF}) {
        EXPECT_EQ(Utf8::sequenceLength(noLead), 0u) << int(noLead);
    }
}

} // namespace
