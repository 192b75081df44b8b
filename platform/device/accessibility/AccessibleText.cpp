/*
 * Answers questions about UTF-8 text in character offsets: an offset is clamped, turned into a
 * byte position, worked on in bytes and counted back into characters. Most of it meets in
 * segment(), which asks Boundaries for the boundary at or before a byte and the first one after
 * that, then steps one run further for the text before or after. character() and granule() call it
 * with a fixed kind of boundary, except that a line or paragraph is the whole text.
 */
#include "device/accessibility/AccessibleText.h"

#include "core/TextBoundaries.h"

#include <algorithm>
#include <string_view>

namespace Device {

namespace {

using Platform::TextBoundaries;
using Unit = TextBoundaries::Unit;

// The start of the code point before byte `at` (0 at the start).
std::size_t previousCodePoint(std::string_view text, std::size_t at)
{
    // Steps back over continuation bytes: in "aé", from 3 it passes 2 and stops at 1.
    while (at > 0 && !AccessibleText::startsCharacter(text[--at])) {
    }
    return at;
}

bool isSpace(std::string_view text, std::size_t at)
{
    const char c = text[at];
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The boundaries of one kind in a text, as byte offsets: the last at or before an offset and the
// first after it. 0 and the text's size are boundaries of every kind.
class Boundaries
{
public:
    Boundaries(AtkTextBoundary kind, std::string_view text) : kind_(kind), text_(text) {}

    std::size_t atOrBefore(std::size_t x) const
    {
        const std::size_t size = text_.size();
        if (x >= size) {
            return size;
        }
        switch (kind_) {
        case ATK_TEXT_BOUNDARY_CHAR:
            return TextBoundaries::around(Unit::Character, text_, x).start;
        case ATK_TEXT_BOUNDARY_WORD_START: {
            TextBoundaries::Segment segment = TextBoundaries::around(Unit::Word, text_, x);
            // Spaces and punctuation count with the word before them: in "ab cd", byte 2 is the
            // space, so the search moves back to "ab" and gives 0.
            while (!segment.isWord && segment.start > 0) {
                segment = TextBoundaries::around(Unit::Word, text_, previousCodePoint(text_, segment.start));
            }
            return segment.start;
        }
        case ATK_TEXT_BOUNDARY_WORD_END: {
            std::size_t from = x;
            while (from > 0) {
                const TextBoundaries::Segment segment =
                    TextBoundaries::around(Unit::Word, text_, previousCodePoint(text_, from));
                // A word that ends beyond x is passed over: in "ab cd", x = 4 skips "cd" and the
                // space and gives 2.
                if (segment.isWord && segment.end <= x) {
                    return segment.end;
                }
                from = segment.start;
            }
            return 0;
        }
        case ATK_TEXT_BOUNDARY_SENTENCE_START:
            return TextBoundaries::around(Unit::Sentence, text_, x).start;
        case ATK_TEXT_BOUNDARY_SENTENCE_END: {
            TextBoundaries::Segment segment = TextBoundaries::around(Unit::Sentence, text_, x);
            // x may already lie in the spaces behind its sentence, and then this end is the one;
            // otherwise it is the previous sentence's. In "Hi. Yo.", 3 gives 3, and 5 gives 3 as
            // well.
            if (const std::size_t end = trimmed(segment); end <= x) {
                return end;
            }
            if (segment.start == 0) {
                return 0;
            }
            return trimmed(
                TextBoundaries::around(Unit::Sentence, text_, previousCodePoint(text_, segment.start)));
        }
        default: // a line: the whole text
            return 0;
        }
    }

    std::size_t after(std::size_t x) const
    {
        const std::size_t size = text_.size();
        if (x >= size) {
            return size;
        }
        switch (kind_) {
        case ATK_TEXT_BOUNDARY_CHAR:
            return TextBoundaries::around(Unit::Character, text_, x).end;
        case ATK_TEXT_BOUNDARY_WORD_START: {
            // Starts from the end of the segment x is in, so that the result lies past x even
            // where x begins a word: "ab cd" from 0 gives 3.
            for (std::size_t at = TextBoundaries::around(Unit::Word, text_, x).end; at < size;) {
                const TextBoundaries::Segment segment = TextBoundaries::around(Unit::Word, text_, at);
                if (segment.isWord) {
                    return at;
                }
                at = segment.end;
            }
            return size;
        }
        case ATK_TEXT_BOUNDARY_WORD_END: {
            for (std::size_t at = x; at < size;) {
                const TextBoundaries::Segment segment = TextBoundaries::around(Unit::Word, text_, at);
                if (segment.isWord) {
                    return segment.end;
                }
                at = segment.end;
            }
            return size;
        }
        case ATK_TEXT_BOUNDARY_SENTENCE_START:
            return TextBoundaries::around(Unit::Sentence, text_, x).end;
        case ATK_TEXT_BOUNDARY_SENTENCE_END: {
            for (std::size_t at = x; at < size;) {
                const TextBoundaries::Segment segment = TextBoundaries::around(Unit::Sentence, text_, at);
                // The end must lie strictly past x: from 3 in "Hi. Yo." the first sentence's end
                // is 3 again, so the search goes on to 7.
                if (const std::size_t end = trimmed(segment); end > x) {
                    return end;
                }
                at = segment.end;
            }
            return size;
        }
        default:
            return size;
        }
    }

private:
    // A sentence's end before the spaces that follow it.
    std::size_t trimmed(TextBoundaries::Segment sentence) const
    {
        // Stops at the sentence's start, so a sentence of nothing but spaces yields its own start.
        std::size_t end = sentence.end;
        while (end > sentence.start && isSpace(text_, end - 1)) {
            --end;
        }
        return end;
    }

    AtkTextBoundary kind_;
    std::string_view text_;
};

// The byte where the character `characters` on from byte `from` starts (the text's size past its end).
std::size_t byteAfter(std::string_view text, std::size_t from, long characters)
{
    std::size_t at = from;
    for (; at < text.size(); ++at) {
        // Only bytes that start a character use up the count: in "aé", one character on from 0 is
        // byte 1, and two on is the size, 3.
        if (AccessibleText::startsCharacter(text[at]) && characters-- == 0) {
            break;
        }
    }
    return at;
}

} // namespace

long AccessibleText::characterCount(std::string_view utf8)
{
    return static_cast<long>(std::count_if(utf8.begin(), utf8.end(), startsCharacter));
}

AccessibleText::AccessibleText() : utf8_(std::make_shared<const std::string>()) {}

AccessibleText::AccessibleText(std::string utf8, std::uint64_t revision)
    : utf8_(std::make_shared<const std::string>(std::move(utf8))), revision_(revision),
      length_(characterCount(*utf8_))
{
}

bool AccessibleText::operator==(const AccessibleText& other) const
{
    if (utf8_ == other.utf8_) {
        return true;
    }
    // Two nonzero revisions decide alone, which spares comparing long texts; equal numbers must
    // therefore mean equal text. With a 0 on either side the bytes are compared.
    if (revision_ != 0 && other.revision_ != 0) {
        return revision_ == other.revision_;
    }
    return *utf8_ == *other.utf8_;
}

long AccessibleText::clamp(long offset) const
{
    return std::clamp(offset, 0L, length_);
}

AccessibleText::Run AccessibleText::range(long start, long end) const
{
    const long from = clamp(start);
    // A negative end means the text's end, and an end before the start gives an empty run: with a
    // length of 5, (2, -1) is {2, 5} and (4, 1) is {4, 4}.
    return {from, end < 0 ? length_ : std::clamp(end, from, length_)};
}

std::string AccessibleText::slice(Run run) const
{
    // Keeps a reversed run from being read as open-ended: {2, -1} is asked for as (2, 2) and gives
    // an empty string.
    const Run within = range(run.start, std::max(run.end, run.start));
    const std::size_t from = byteAt(within.start);
    // The end counted on from the start: one pass over the text, not two.
    const std::size_t to = byteAfter(*utf8_, from, within.end - within.start);
    return utf8_->substr(from, to - from);
}

std::size_t AccessibleText::byteAt(long offset) const
{
    return byteAfter(*utf8_, 0, clamp(offset));
}

long AccessibleText::offsetOf(std::size_t byte) const
{
    return characterCount(std::string_view(*utf8_).substr(0, std::min(byte, utf8_->size())));
}

AccessibleText::Run AccessibleText::character(long offset) const
{
    return segment(ATK_TEXT_BOUNDARY_CHAR, offset, Side::At);
}

AccessibleText::Run AccessibleText::segment(AtkTextBoundary boundary, long offset, Side side) const
{
    const std::string_view text = *utf8_;
    const std::size_t size = text.size();
    const Boundaries boundaries(boundary, text);
    std::size_t x = byteAt(offset);
    // At the text's end the last run is the one there, but for a character, of which there is none.
    if (x == size && boundary != ATK_TEXT_BOUNDARY_CHAR) {
        x = previousCodePoint(text, size);
    }
    std::size_t start = boundaries.atOrBefore(x);
    std::size_t end = start < size ? boundaries.after(start) : size;
    // Before and After move by one whole run: in "ab cd" by word starts, offset 4 lies in {3, 5},
    // and the run before that is {0, 3}.
    if (side == Side::Before) {
        end = start;
        start = start > 0 ? boundaries.atOrBefore(previousCodePoint(text, start)) : 0;
    } else if (side == Side::After) {
        start = end;
        end = boundaries.after(start);
    }
    // One count for both ends.
    const long first = offsetOf(start);
    return {first, first + characterCount(text.substr(start, end - start))};
}

// Words and sentences run from one start to the next, so they take in the spaces that follow: the
// word at 0 in "ab cd" is {0, 3}.
AccessibleText::Run AccessibleText::granule(AtkTextGranularity granularity, long offset) const
{
    switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
        return character(offset);
    case ATK_TEXT_GRANULARITY_WORD:
        return segment(ATK_TEXT_BOUNDARY_WORD_START, offset, Side::At);
    case ATK_TEXT_GRANULARITY_SENTENCE:
        return segment(ATK_TEXT_BOUNDARY_SENTENCE_START, offset, Side::At);
    default: // a line and a paragraph: the whole text
        return {0, length_};
    }
}

} // namespace Device
