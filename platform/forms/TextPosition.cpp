/*
 * Turns a byte offset into a line and column by counting newlines before it.
 */
#include "forms/TextPosition.h"

#include <algorithm>

namespace Forms {

TextPosition TextPosition::Of(std::string_view text, std::ptrdiff_t offset)
{
    std::string_view before =
        text.substr(0, std::min<std::size_t>(std::max<std::ptrdiff_t>(offset, 0), text.size()));
    auto lineStart = before.rfind('\n');
    return {1 + static_cast<int>(std::count(before.begin(), before.end(), '\n')),
            1 + static_cast<int>(before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1))};
}

} // namespace Forms
