#include "device/terminal/VisualLine.h"

#include "core/CaretPlacement.h"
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
            const int width = c < 0 ? 1 : TerminalText::width(static_cast<char32_t>(c));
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
    carets_ = Platform::CaretPlacement(boxes, utf8.size()).carets();
}

int VisualLine::caretColumn(std::size_t offset) const
{
    return static_cast<int>(std::lround(carets_[std::min(offset, carets_.size() - 1)]));
}

} // namespace Device
