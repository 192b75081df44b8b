#include "device/ApproximateTextMetrics.h"

#include <cstddef>

namespace Device {

Size ApproximateTextMetrics::measure(std::string_view utf8, Font font) const
{
    // Every byte that does not continue a UTF-8 sequence starts a code point (a stray byte counts
    // as one too).
    std::size_t codePoints = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++codePoints;
        }
    }
    double advance = font.weight == FontWeight::Bold ? boldAdvancePerEm : advancePerEm;
    return {static_cast<double>(codePoints) * advance * font.size, lineHeight(font)};
}

double ApproximateTextMetrics::lineHeight(Font font) const { return lineHeightPerEm * font.size; }

} // namespace Device
