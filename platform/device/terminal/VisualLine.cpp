#include "device/terminal/VisualLine.h"

#include "core/TextBoundaries.h"
#include "device/terminal/TerminalText.h"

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
    for (const Platform::TextBoundaries::DirectionRun& run :
         Platform::TextBoundaries::visualRuns(utf8, Platform::TextBoundaries::Paragraph::FirstStrong)) {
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
