#pragma once

#include "core/CaretPlacement.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Device {

// A line of text as a terminal shows it: ICU's bidi algorithm puts its runs in visual order, as
// the window does, right to left within a run that runs so, each character with its marks at the
// columns it takes. A terminal draws cells left to right and knows no bidi of its own. A text with
// nothing right to left (Platform::TextBoundaries::hasRightToLeft) needs none of this.
class VisualLine
{
public:
    explicit VisualLine(std::string_view utf8);

    struct Character
    {
        // The bytes of the character and of the marks that follow it.
        std::size_t start;
        std::size_t end;
        int column;
        int width;
        bool rightToLeft;
        unsigned level; // its bidi level
    };
    // Left to right as shown.
    const std::vector<Character>& characters() const { return characters_; }
    // Where the caret stands before the byte offset, by the rule every display follows
    // (Platform::CaretPlacement).
    int caretColumn(std::size_t offset) const;
    // The columns the character of the bytes [start, end) takes, from the first to the one after
    // the last.
    std::pair<int, int> columns(std::size_t start, std::size_t end) const;

private:
    std::vector<Character> characters_;
    std::optional<Platform::CaretPlacement> placement_;
};

} // namespace Device
