#pragma once

#include <cstddef>
#include <string_view>

namespace Forms {

// Where a byte offset of a text is, as a person reads it: 1-based line and column (in bytes).
// The XML parser gives offsets; errors name lines and columns.
struct TextPosition
{
    int line = 1;
    int column = 1;

    // An offset before the text is its start; one past its end, its end.
    static TextPosition Of(std::string_view text, std::ptrdiff_t offset);
};

} // namespace Forms
