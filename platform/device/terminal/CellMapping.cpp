/*
 * Converts between the screen's points and terminal cells. The constructor fixes the points per
 * cell each way and the centred block the screen takes; the conversions use these and do not
 * clamp, so a point off the screen gives a cell outside the block.
 */
#include "device/terminal/CellMapping.h"

#include <algorithm>
#include <cmath>

namespace Device {

CellRect CellRect::intersection(const CellRect& other) const
{
    int left = std::max(column, other.column);
    int top = std::max(row, other.row);
    int right = std::min(column + columns, other.column + other.columns);
    int bottom = std::min(row + rows, other.row + other.rows);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

CellMapping::CellMapping(int terminalColumns, int terminalRows, Size screen)
    : terminalColumns_(std::max(1, terminalColumns)), terminalRows_(std::max(1, terminalRows))
{
    // The larger ratio wins, so that both directions fit. A 400 by 800 screen on 80 by 24 cells
    // gives max(5, 16.7) = 16.7, only 24 columns; the minimum of 40 lowers the points per column
    // to 10, and the screen takes 40 by 24 cells from column 20.
    const double aspectKept =
        std::max(screen.width / terminalColumns_, screen.height / (terminalRows_ * cellAspect));
    pointsPerColumn_ =
        std::min(aspectKept, std::max(screen.width / terminalColumns_, screen.width / minimumColumns));
    pointsPerRow_ = std::min(aspectKept * cellAspect,
                             std::max(screen.height / terminalRows_, screen.height / minimumRows));
    // A hair under the exact quotient, so that a screen that fits exactly takes no extra cell.
    int columns =
        std::min(terminalColumns_, static_cast<int>(std::ceil(screen.width / pointsPerColumn_ - 1e-9)));
    int rows = std::min(terminalRows_, static_cast<int>(std::ceil(screen.height / pointsPerRow() - 1e-9)));
    screen_ = {(terminalColumns_ - columns) / 2, (terminalRows_ - rows) / 2, columns, rows};
}

// With a unit of 10, 12 to 34 takes cells 1 and 2 (centres 15 and 25). 16 to 18 reaches no centre
// and takes cell 1, under its middle. An empty range counts 0, but its first is still the cell
// whose left edge is nearest.
CellMapping::Span CellMapping::span(double min, double max, double unit)
{
    // Cell i covers [i * unit, (i + 1) * unit); it is taken when its centre lies in [min, max).
    int first = static_cast<int>(std::ceil(min / unit - 0.5));
    int last = static_cast<int>(std::ceil(max / unit - 0.5));
    if (last <= first && max > min) {
        first = static_cast<int>(std::floor((min + max) / 2 / unit));
        last = first + 1;
    }
    return {first, std::max(0, last - first)};
}

CellRect CellMapping::cells(Rect rect) const
{
    Span columns = span(rect.minX(), rect.maxX(), pointsPerColumn_);
    Span rows = span(rect.minY(), rect.maxY(), pointsPerRow());
    return {screen_.column + columns.first, screen_.row + rows.first, columns.count, rows.count};
}

int CellMapping::columnAt(double x) const
{
    // floor, not a plain cast: at 10 points per column, -3 lies in the column before the screen,
    // not in its first.
    return screen_.column + static_cast<int>(std::floor(x / pointsPerColumn_));
}

int CellMapping::rowAt(double y) const
{
    return screen_.row + static_cast<int>(std::floor(y / pointsPerRow()));
}

Point CellMapping::pointAt(int column, int row) const
{
    return {(column - screen_.column + 0.5) * pointsPerColumn_, (row - screen_.row + 0.5) * pointsPerRow()};
}

} // namespace Device
