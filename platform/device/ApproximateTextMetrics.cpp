/*
 * Measures text by counting code points, each a fixed share of the font size wide. Text without
 * right-to-left characters needs only the count. For text with them, place lays the code points
 * out in visual order, and placed_ keeps the result for caret and extent queries on the same text
 * and font. The total width does not depend on the order, so measure counts in both cases.
 */
#include "device/ApproximateTextMetrics.h"

#include "core/CaretPlacement.h"
#include "core/TextBoundaries.h"
#include "core/Utf8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace Device {

namespace {

double advance(Font font)
{
    // At size 20 a regular code point is 0.55 * 20 = 11 wide and a bold one 0.6 * 20 = 12.
    return (font.weight == FontWeight::Bold ? ApproximateTextMetrics::boldAdvancePerEm
                                            : ApproximateTextMetrics::advancePerEm) *
           font.size;
}

// Each code point's advance where the runs in visual order put it, as a display draws them.
Platform::CaretPlacement place(std::string_view utf8, Font font)
{
    std::vector<Platform::CaretPlacement::Box> boxes;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    double pen = 0;
    for (const auto& run :
         Platform::TextBoundaries::visualRuns(utf8, Platform::TextBoundaries::Paragraph::FirstStrong)) {
        const std::size_t first = boxes.size();
        for (auto i = static_cast<std::int32_t>(run.start); i < static_cast<std::int32_t>(run.end);) {
            const auto start = static_cast<std::size_t>(i);
            // Moves i past one code point, or past at least one byte of an ill-formed sequence,
            // and not beyond the run's end, so the loop ends and the boxes cover the run without
            // gaps.
            U8_FWD_1(bytes, i, static_cast<std::int32_t>(run.end));
            boxes.push_back({start, static_cast<std::size_t>(i), 0, 0, run.rightToLeft, run.level});
        }
        if (run.rightToLeft) {
            // The boxes were gathered in the order of the bytes, but a right-to-left run shows its
            // last character leftmost. For "ab" and two Hebrew letters of two bytes each at size
            // 20, bytes 0-1 lie at 0-11, 1-2 at 11-22, 4-6 at 22-33 and 2-4 at 33-44.
            std::reverse(boxes.begin() + static_cast<std::ptrdiff_t>(first), boxes.end());
        }
        for (auto box = boxes.begin() + static_cast<std::ptrdiff_t>(first); box != boxes.end(); ++box) {
            box->left = pen;
            box->right = pen += advance(font);
        }
    }
    return {boxes, utf8.size()};
}

} // namespace

const Platform::CaretPlacement& ApproximateTextMetrics::placed(std::string_view utf8, Font font) const
{
    // Size and weight are what advance reads of a font. Whatever else comes to affect the
    // placement must join this key, or a stale one is returned.
    const std::string key = std::to_string(font.size) + (font.weight == FontWeight::Bold ? " bold" : "");
    return placed_.get(utf8, key, [&] { return place(utf8, font); });
}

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
    std::vector<double> positions;
    positions.reserve(offsets.size());
    if (Platform::TextBoundaries::hasRightToLeft(utf8)) {
        const Platform::CaretPlacement& placement = placed(utf8, font);
        for (std::size_t offset : offsets) {
            // The carets are indexed by byte offset, the text's end included; an offset past it
            // takes the end's caret.
            positions.push_back(placement.carets()[std::min(offset, utf8.size())]);
        }
        return positions;
    }
    // Counted from the previous offset when they ascend, so that all of a long text costs one pass.
    std::size_t from = 0;
    std::size_t counted = 0;
    for (std::size_t offset : offsets) {
        offset = std::min(offset, utf8.size());
        // An offset that goes back starts the count afresh. In "héllo", six bytes, at size 20, the
        // offsets 3, 6 and 1 count 2, then 2 + 3 = 5, then 1 again from the start: 22, 55 and 11.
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

std::vector<std::pair<double, double>>
ApproximateTextMetrics::characterExtents(std::string_view utf8, const std::vector<std::size_t>& boundaries,
                                         Font font) const
{
    if (!Platform::TextBoundaries::hasRightToLeft(utf8)) {
        return TextMetrics::characterExtents(utf8, boundaries, font);
    }
    const Platform::CaretPlacement& placement = placed(utf8, font);
    std::vector<std::pair<double, double>> extents;
    // Written as i + 1 so that an empty list gives no extents; size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        extents.push_back(placement.extent(boundaries[i], boundaries[i + 1]));
    }
    return extents;
}

} // namespace Device
