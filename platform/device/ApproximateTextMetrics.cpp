#include "device/ApproximateTextMetrics.h"

#include "core/Utf8.h"

#include <algorithm>

namespace Device {

namespace {

double advance(Font font)
{
    return (font.weight == FontWeight::Bold ? ApproximateTextMetrics::boldAdvancePerEm
                                            : ApproximateTextMetrics::advancePerEm) *
           font.size;
}

} // namespace

Size ApproximateTextMetrics::measure(std::string_view utf8, Font font) const
{
    // A stray byte counts as one code point, as it is shown as one replacement character.
    return {static_cast<double>(Platform::Utf8::codePointCount(utf8)) * advance(font), lineHeight(font)};
}

double ApproximateTextMetrics::lineHeight(Font font) const
{
    return lineHeightPerEm * font.size;
}

std::vector<double> ApproximateTextMetrics::caretPositions(std::string_view utf8,
                                                           const std::vector<std::size_t>& offsets,
                                                           Font font) const
{
    // Counted from the previous offset when they ascend, so that all of a long text costs one pass.
    std::vector<double> positions;
    positions.reserve(offsets.size());
    std::size_t from = 0;
    std::size_t counted = 0;
    for (std::size_t offset : offsets) {
        offset = std::min(offset, utf8.size());
        if (offset < from) {
            from = 0;
            counted = 0;
        }
        counted += Platform::Utf8::codePointCount(utf8.substr(from, offset - from));
        from = offset;
        positions.push_back(static_cast<double>(counted) * advance(font));
    }
    return positions;
}

} // namespace Device
