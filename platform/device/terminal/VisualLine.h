#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Device {

// A line of text as a terminal shows it: ICU's bidi algorithm puts its runs in visual order, as
// the window does, right to left within a run that runs so, each character with its marks at the
// columns it takes. A terminal draws cells left to right and knows no bidi of its own.
class VisualLine
{
public:
    explicit VisualLine(std::string_view utf8);

    // Whether the text holds anything that runs right to left; without it the line is the text in
    // its own order, and nothing needs this class.
    static bool needsReordering(std::string_view utf8);

    struct Character
    {
        // The bytes of the character and of the marks that follow it.
        std::size_t start;
        std::size_t end;
        int column;
        int width;
        bool rightToLeft;
    };
    // Left to right as shown.
    const std::vector<Character>& characters() const { return characters_; }
    // Where the caret stands before the character at the byte offset (at the leading edge of it in
    // its own direction), or after the last character at the offset of the text's end.
    int caretColumn(std::size_t offset) const;

private:
    std::vector<Character> characters_;
    // Indices into characters_ in the text's order.
    std::vector<std::size_t> logical_;
};

} // namespace Device
