#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Platform {

// Where UTF-8 text may be divided, as ICU's break iterators find it. Offsets are byte offsets.
class TextBoundaries
{
public:
    enum class Unit
    {
        Character, // a character as a reader sees it (a grapheme cluster: 👨‍👩‍👧, é as e +
                   // ◌́, 🇫🇷)
        Word,      // words, and the runs of spaces and punctuation between them
        Line,      // the places a line may wrap
        Sentence,  // sentences, each with the spaces after it
    };

    struct Segment
    {
        std::size_t start = 0;
        std::size_t end = 0;
        bool isWord = false; // letters, digits or ideographs, not spaces or punctuation
        bool operator==(const Segment&) const = default;
    };

    // Every boundary of the unit, ascending: 0 and the text's size are always among them.
    static std::vector<std::size_t> of(Unit unit, std::string_view utf8);
    // The segment of the unit that holds the byte at offset (the last one for the text's end; {0, 0}
    // for empty text), found from the text around it without reading the rest: isWord is set for
    // Unit::Word.
    static Segment around(Unit unit, std::string_view utf8, std::size_t offset);
    // The text cut at word boundaries, in order.
    static std::vector<Segment> wordSegments(std::string_view utf8);
    // Whether the text's first strong character is right to left (Arabic, Hebrew).
    static bool isRightToLeft(std::string_view utf8);
    // Whether anything in the text runs right to left; without it a line shows in the text's own
    // order.
    static bool hasRightToLeft(std::string_view utf8);

    // A stretch of a line that runs one way, as byte offsets.
    struct DirectionRun
    {
        std::size_t start = 0;
        std::size_t end = 0;
        bool rightToLeft = false;
        // How deep it is embedded: the paragraph's level (0 left to right, 1 right to left), one
        // more for each change of direction inside it (a number in Arabic in a Latin line is 2).
        unsigned level = 0;
        bool operator==(const DirectionRun&) const = default;
    };
    enum class Paragraph
    {
        LeftToRight,
        RightToLeft,
        FirstStrong, // as its first strong character runs, left to right without one
    };
    // The line's runs in visual order, left to right as shown, by ICU's bidi algorithm (a byte that
    // is not UTF-8 counts as U+FFFD); without ICU's answer, the whole line in the paragraph's
    // direction.
    static std::vector<DirectionRun> visualRuns(std::string_view utf8, Paragraph paragraph);
};

} // namespace Platform
