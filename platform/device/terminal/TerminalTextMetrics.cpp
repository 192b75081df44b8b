#include "device/terminal/TerminalTextMetrics.h"

#include "core/TextBoundaries.h"
#include "device/terminal/TerminalText.h"
#include "device/terminal/VisualLine.h"

#include <algorithm>

namespace Device {

const VisualLine& TerminalTextMetrics::line(std::string_view utf8) const
{
    return line_.get(utf8, {}, [&] { return VisualLine(utf8); });
}

Size TerminalTextMetrics::measure(std::string_view utf8, Font font) const
{
    return {TerminalText::columns(utf8) * mapping_.pointsPerColumn(), lineHeight(font)};
}

std::vector<double> TerminalTextMetrics::caretPositions(std::string_view utf8,
                                                        const std::vector<std::size_t>& offsets, Font) const
{
    std::vector<double> positions;
    positions.reserve(offsets.size());
    if (Platform::TextBoundaries::hasRightToLeft(utf8)) {
        // Runs right to left among the rest: each caret where the line shows it.
        const VisualLine& line = this->line(utf8);
        for (std::size_t offset : offsets) {
            positions.push_back(line.caretColumn(std::min(offset, utf8.size())) * mapping_.pointsPerColumn());
        }
        return positions;
    }
    // Counted on from the previous offset while they ascend: one pass over a long text.
    std::size_t from = 0;
    int columns = 0;
    for (std::size_t offset : offsets) {
        offset = std::min(offset, utf8.size());
        if (offset < from) {
            from = 0;
            columns = 0;
        }
        columns += TerminalText::columns(utf8.substr(from, offset - from));
        from = offset;
        positions.push_back(columns * mapping_.pointsPerColumn());
    }
    return positions;
}

std::vector<std::pair<double, double>>
TerminalTextMetrics::characterExtents(std::string_view utf8, const std::vector<std::size_t>& boundaries,
                                      Font font) const
{
    if (!Platform::TextBoundaries::hasRightToLeft(utf8)) {
        return TextMetrics::characterExtents(utf8, boundaries, font);
    }
    const VisualLine& line = this->line(utf8);
    std::vector<std::pair<double, double>> extents;
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const auto [left, right] = line.columns(boundaries[i], boundaries[i + 1]);
        extents.emplace_back(left * mapping_.pointsPerColumn(), right * mapping_.pointsPerColumn());
    }
    return extents;
}

double TerminalTextMetrics::lineHeight(Font) const
{
    // A line of text is a row, whatever the font: so laid out, views of text never share a row.
    return mapping_.pointsPerRow();
}

} // namespace Device
