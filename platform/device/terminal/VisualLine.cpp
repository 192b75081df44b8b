#include "device/terminal/VisualLine.h"

#include "device/terminal/TerminalText.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace Device {

namespace {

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

struct Run
{
    std::size_t start;
    std::size_t end;
    bool rightToLeft;
};

// The visual runs of the line, as byte ranges.
std::vector<Run> visualRuns(std::string_view utf8)
{
    std::u16string utf16;
    // The byte each UTF-16 unit begins, and the text's end.
    std::vector<std::size_t> byteOf;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto size = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < size;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, size, c);
        if (c < 0) {
            c = 0xFFFD;
        }
        for (std::int32_t k = 0; k < U16_LENGTH(c); ++k) {
            byteOf.push_back(static_cast<std::size_t>(start));
        }
        if (U_IS_BMP(c)) {
            utf16.push_back(static_cast<char16_t>(c));
        } else {
            utf16.push_back(static_cast<char16_t>(U16_LEAD(c)));
            utf16.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        }
    }
    byteOf.push_back(utf8.size());
    std::vector<Run> runs;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), ubidi_close);
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(utf16.data()),
                  static_cast<std::int32_t>(utf16.size()), UBIDI_DEFAULT_LTR, nullptr, &status);
    const std::int32_t count = U_SUCCESS(status) ? ubidi_countRuns(bidi.get(), &status) : 0;
    for (std::int32_t r = 0; U_SUCCESS(status) && r < count; ++r) {
        std::int32_t start = 0;
        std::int32_t length = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), r, &start, &length);
        runs.push_back({byteOf[static_cast<std::size_t>(start)],
                        byteOf[static_cast<std::size_t>(start + length)], direction == UBIDI_RTL});
    }
    if (runs.empty()) {
        // Without ICU's answer the text is still shown, left to right.
        runs.push_back({0, utf8.size(), false});
    }
    return runs;
}

} // namespace

bool VisualLine::needsReordering(std::string_view utf8)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto size = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < size;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, size, c);
        if (c >= 0x0590 && runsRightToLeft(c)) {
            return true;
        }
    }
    return false;
}

VisualLine::VisualLine(std::string_view utf8)
{
    for (const Run& run : visualRuns(utf8)) {
        // The run's characters, each with the marks that follow it, in the text's order.
        std::vector<Character> inRun;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
        const auto end = static_cast<std::int32_t>(run.end);
        for (auto i = static_cast<std::int32_t>(run.start); i < end;) {
            const auto start = static_cast<std::size_t>(i);
            UChar32 c = 0;
            U8_NEXT(bytes, i, end, c);
            const int width = c < 0 ? 1 : TerminalText::width(static_cast<char32_t>(c));
            if (width == 0 && !inRun.empty()) {
                inRun.back().end = static_cast<std::size_t>(i);
            } else {
                inRun.push_back({start, static_cast<std::size_t>(i), 0, width, run.rightToLeft});
            }
        }
        if (run.rightToLeft) {
            std::reverse(inRun.begin(), inRun.end());
        }
        characters_.insert(characters_.end(), inRun.begin(), inRun.end());
    }
    int column = 0;
    for (Character& character : characters_) {
        character.column = column;
        column += character.width;
    }
    logical_.resize(characters_.size());
    for (std::size_t i = 0; i < logical_.size(); ++i) {
        logical_[i] = i;
    }
    std::sort(logical_.begin(), logical_.end(),
              [&](std::size_t a, std::size_t b) { return characters_[a].start < characters_[b].start; });
}

int VisualLine::caretColumn(std::size_t offset) const
{
    if (logical_.empty()) {
        return 0;
    }
    // The character that holds the offset, or past the end the last one, on its trailing edge.
    auto holder = std::upper_bound(logical_.begin(), logical_.end(), offset,
                                   [&](std::size_t at, std::size_t i) { return at < characters_[i].start; });
    const bool pastEnd = offset >= characters_[logical_.back()].end;
    const Character& c = characters_[holder == logical_.begin() ? logical_.front() : *(holder - 1)];
    const bool leadingRight = c.rightToLeft != pastEnd;
    return leadingRight ? c.column + c.width : c.column;
}

} // namespace Device
