/*
 * Answers where UTF-8 text divides and which way it runs, mostly by asking ICU, with positions
 * given as byte offsets. The boundary queries read the text in place through a break iterator kept
 * per thread and unit, which a short-lived wrapper points at the text. The direction queries scan
 * code points or convert to UTF-16 first; the visual order is mapped back to bytes through a table
 * built during the conversion.
 */
#include "core/TextBoundaries.h"

#include "core/InvalidOperationError.h"

#include <unicode/brkiter.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>

namespace Platform {

namespace {

// An iterator set to a text for as long as it lives; the iterators themselves are made once per
// thread and unit (making one loads ICU's rules), since a break iterator is not thread-safe.
class SetIterator
{
public:
    // ICU reads the bytes in place, so utf8 must outlive this object. The iterator is shared by
    // the whole thread: a second SetIterator of the same unit would move the first to another
    // text, so only one may be in use at a time.
    SetIterator(TextBoundaries::Unit unit, std::string_view utf8) : iterator_(iterator(unit))
    {
        UErrorCode status = U_ZERO_ERROR;
        text_ = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
        iterator_.setText(text_, status);
        check(status, "cannot set the text");
    }
    ~SetIterator() { utext_close(text_); }
    SetIterator(const SetIterator&) = delete;
    SetIterator& operator=(const SetIterator&) = delete;

    icu::BreakIterator* operator->() { return &iterator_; }

private:
    static void check(UErrorCode status, const char* what)
    {
        if (U_FAILURE(status)) {
            throw InvalidOperationError(std::string("text boundaries: ") + what + ": " + u_errorName(status));
        }
    }

    static icu::BreakIterator& iterator(TextBoundaries::Unit unit)
    {
        // Indexed by the unit's value, so a new Unit needs a larger array as well as a case below.
        thread_local std::array<std::unique_ptr<icu::BreakIterator>, 4> made;
        auto& slot = made[static_cast<std::size_t>(unit)];
        if (!slot) {
            UErrorCode status = U_ZERO_ERROR;
            const icu::Locale& root = icu::Locale::getRoot();
            switch (unit) {
            case TextBoundaries::Unit::Character:
                slot.reset(icu::BreakIterator::createCharacterInstance(root, status));
                break;
            case TextBoundaries::Unit::Word:
                slot.reset(icu::BreakIterator::createWordInstance(root, status));
                break;
            case TextBoundaries::Unit::Line:
                slot.reset(icu::BreakIterator::createLineInstance(root, status));
                break;
            case TextBoundaries::Unit::Sentence:
                slot.reset(icu::BreakIterator::createSentenceInstance(root, status));
                break;
            }
            check(status, "cannot make a break iterator");
        }
        return *slot;
    }

    icu::BreakIterator& iterator_;
    UText* text_ = nullptr;
};

// Besides the strong letters, the controls that open a right-to-left stretch count; Arabic digits
// do not, as ICU gives them a direction class of their own.
bool runsRightToLeft(UChar32 c)
{
    switch (u_charDirection(c)) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_RIGHT_TO_LEFT_ISOLATE:
        return true;
    default:
        return false;
    }
}

} // namespace

// CR is kept out of the shortcut because CR LF is one character: its boundaries are 0 and 2, not
// 0, 1 and 2. On the short path "ab" gives 0, 1, 2 and empty text gives just 0.
std::vector<std::size_t> TextBoundaries::of(Unit unit, std::string_view utf8)
{
    std::vector<std::size_t> boundaries;
    // ASCII without CR has a character at every byte: no need to load ICU's rules for it.
    if (unit == Unit::Character &&
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return c > 0 && c < 0x80 && c != '\r'; })) {
        boundaries.resize(utf8.size() + 1);
        std::iota(boundaries.begin(), boundaries.end(), std::size_t{0});
        return boundaries;
    }
    SetIterator iterator(unit, utf8);
    for (int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next()) {
        boundaries.push_back(static_cast<std::size_t>(at));
    }
    return boundaries;
}

TextBoundaries::Segment TextBoundaries::around(Unit unit, std::string_view utf8, std::size_t offset)
{
    if (utf8.empty()) {
        return {};
    }
    SetIterator iterator(unit, utf8);
    // Moved back to the last byte at most, since no boundary follows the text's end. In "ab cd"
    // offset 5 becomes 4, the next boundary is 5 and the one before it 3, so the segment is {3,
    // 5}.
    const auto at = static_cast<int32_t>(std::min(offset, utf8.size() - 1));
    const int32_t end = iterator->following(at);
    // The rule status of a boundary describes the segment before it.
    const bool isWord = unit == Unit::Word && iterator->getRuleStatus() != UBRK_WORD_NONE;
    // Moves the iterator, so the rule status has to be read before this.
    const int32_t start = iterator->previous();
    return {static_cast<std::size_t>(start), static_cast<std::size_t>(end), isWord};
}

std::vector<TextBoundaries::Segment> TextBoundaries::wordSegments(std::string_view utf8)
{
    std::vector<Segment> segments;
    SetIterator iterator(Unit::Word, utf8);
    // "ab cd" gives {0, 2}, {2, 3} and {3, 5}, the middle one no word; empty text gives no
    // segments.
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
        // The rule status of a boundary describes the segment before it.
        const bool isWord = iterator->getRuleStatus() != UBRK_WORD_NONE;
        segments.push_back({static_cast<std::size_t>(start), static_cast<std::size_t>(end), isWord});
        start = end;
    }
    return segments;
}

bool TextBoundaries::isRightToLeft(std::string_view utf8)
{
    std::u16string utf16;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                         &status);
    utf16.resize(static_cast<std::size_t>(length));
    // The first call had no buffer and only measured, which leaves an overflow error in status;
    // ICU functions return at once when handed a failure, so it is cleared before the real
    // conversion.
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(utf16.data(), length, nullptr, utf8.data(), static_cast<int32_t>(utf8.size()),
                         0xFFFD, nullptr, &status);
    return U_SUCCESS(status) && ubidi_getBaseDirection(utf16.data(), length) == UBIDI_RTL;
}

bool TextBoundaries::hasRightToLeft(std::string_view utf8)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto size = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < size;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, size, c);
        // A malformed sequence gives a negative c and fails the first test, which also spares
        // Latin, Greek and Cyrillic text the property lookup.
        if (c >= 0x0590 && runsRightToLeft(c)) {
            return true;
        }
    }
    return false;
}

std::vector<TextBoundaries::DirectionRun> TextBoundaries::visualRuns(std::string_view utf8,
                                                                     Paragraph paragraph)
{
    // ICU's bidi works on UTF-16: each unit remembers the byte it came from.
    std::u16string utf16;
    std::vector<std::size_t> byteOf;
    utf16.reserve(utf8.size());
    byteOf.reserve(utf8.size() + 1);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < length;) {
        const std::size_t start = static_cast<std::size_t>(i);
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        const std::size_t units = U16_LENGTH(c);
        char16_t pair[2];
        std::int32_t written = 0;
        U16_APPEND_UNSAFE(pair, written, c);
        utf16.append(pair, units);
        // A character that takes two units enters its start twice: a four-byte emoji alone gives
        // 0, 0 and, with the end added below, 4.
        byteOf.insert(byteOf.end(), units, start);
    }
    byteOf.push_back(utf8.size());

    const UBiDiLevel level = paragraph == Paragraph::LeftToRight   ? 0
                             : paragraph == Paragraph::RightToLeft ? 1
                                                                   : UBIDI_DEFAULT_LTR;
    std::vector<DirectionRun> runs;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), ubidi_close);
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(utf16.data()),
                  static_cast<std::int32_t>(utf16.size()), level, nullptr, &status);
    const std::int32_t count = U_SUCCESS(status) ? ubidi_countRuns(bidi.get(), &status) : 0;
    for (std::int32_t r = 0; U_SUCCESS(status) && r < count; ++r) {
        std::int32_t start = 0;
        std::int32_t size = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), r, &start, &size);
        // For "a" and a two-byte Hebrew letter in a left-to-right paragraph, byteOf is 0, 1, 3 and
        // the runs are {0, 1} at level 0 and {1, 3} at level 1.
        runs.push_back({byteOf[static_cast<std::size_t>(start)],
                        byteOf[static_cast<std::size_t>(start + size)], direction == UBIDI_RTL,
                        ubidi_getLevelAt(bidi.get(), start)});
    }
    // Also taken by empty text, which has no runs. Runs gathered before a failure are dropped, and
    // FirstStrong counts as left to right here.
    if (runs.empty() || U_FAILURE(status)) {
        const bool rightToLeft = paragraph == Paragraph::RightToLeft;
        runs.assign({{0, utf8.size(), rightToLeft, rightToLeft ? 1u : 0u}});
    }
    return runs;
}

} // namespace Platform
