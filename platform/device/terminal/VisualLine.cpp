/*
 * Lays a line of UTF-8 out in terminal columns. The constructor does all the layout: it takes the
 * bidi runs in visual order, collects each run's characters, numbers their columns from the left
 * and hands the resulting boxes to placement_. The two lookups then only ask placement_ and round
 * its answer to whole columns.
 */
#include "device/terminal/VisualLine.h"

#include "core/TextBoundaries.h"
#include "device/terminal/TerminalText.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace Device {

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
            // Malformed bytes give a negative c and take one cell; U8_NEXT moves i on even then,
            // so the loop ends.
            const int width = c < 0 ? 1 : TerminalText::width(static_cast<char32_t>(c));
            // Joined before the run is reversed, so that a mark stays with the character it
            // follows in the bytes. One that opens a run gets an entry of its own, of width 0.
            if (width == 0 && !inRun.empty()) {
                inRun.back().end = static_cast<std::size_t>(i);
            } else {
                inRun.push_back({start, static_cast<std::size_t>(i), 0, width, run.rightToLeft, run.level});
            }
        }
        if (run.rightToLeft) {
            std::reverse(inRun.begin(), inRun.end());
        }
        characters_.insert(characters_.end(), inRun.begin(), inRun.end());
    }
    // For "ab" and two Hebrew letters of two bytes each, a and b take columns 0 and 1, the letter
    // at bytes 4 to 6 column 2 and the one at bytes 2 to 4 column 3.
    int column = 0;
    std::vector<Platform::CaretPlacement::Box> boxes;
    boxes.reserve(characters_.size());
    for (Character& character : characters_) {
        character.column = column;
        boxes.push_back({character.start, character.end, static_cast<double>(column),
                         static_cast<double>(column + character.width), character.rightToLeft,
                         character.level});
        column += character.width;
    }
    placement_.emplace(boxes, utf8.size());
}

int VisualLine::caretColumn(std::size_t offset) const
{
    const std::vector<double>& carets = placement_->carets();
    // An offset past the last caret gets the last one.
    return static_cast<int>(std::lround(carets[std::min(offset, carets.size() - 1)]));
}

std::pair<int, int> VisualLine::columns(std::size_t start, std::size_t end) const
{
    const auto [left, right] = placement_->extent(start, end);
    return {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(right))};
}

} // namespace Device
