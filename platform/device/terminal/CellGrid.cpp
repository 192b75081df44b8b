/*
 * Keeps the frame's cells consistent as characters are written over each other. A wide character
 * lives in its left cell and leaves the right one's text empty; that emptiness is how the methods
 * here recognise a half, so a blank cell must hold a space.
 */
#include "device/terminal/CellGrid.h"

#include "core/Utf8.h"

#include "device/terminal/TerminalText.h"

#include <algorithm>

namespace Device {

CellGrid::CellGrid(int columns, int rows)
    : columns_(std::max(0, columns)), rows_(std::max(0, rows)),
      cells_(static_cast<std::size_t>(columns_ * rows_))
{
}

// With a wide character on columns 4 and 5, a write to 5 turns 4 into a space, and a write to 4
// does so to 5.
void CellGrid::breakWide(int column, int row)
{
    Cell& cell = at(column, row);
    if (cell.text.empty() && column > 0) {
        at(column - 1, row).text.assign(1, U' ');
    } else if (column + 1 < columns_ && at(column + 1, row).text.empty()) {
        at(column + 1, row).text.assign(1, U' ');
    }
}

void CellGrid::put(int column, int row, char32_t character, int width, std::optional<Color> foreground,
                   bool bold)
{
    // A wide character that would stick out at the right edge is dropped whole.
    if (!contains(column, row) || (width == 2 && !contains(column + 1, row))) {
        return;
    }
    for (int k = 0; k < width; ++k) {
        breakWide(column + k, row);
    }
    for (int k = 0; k < width; ++k) {
        Cell& cell = at(column + k, row);
        cell.text = k == 0 ? std::u32string(1, character) : std::u32string();
        cell.foreground = foreground;
        cell.bold = bold;
        cell.inverse = false;
        cell.leftSide = false;
        cell.rightSide = false;
    }
}

void CellGrid::combine(int column, int row, char32_t mark)
{
    // A mark added to a right half would make it pass for a character of its own.
    if (contains(column, row) && !at(column, row).text.empty()) {
        at(column, row).text += mark;
    }
}

double CellGrid::shiftAt(int column, int row) const
{
    // The innermost clip, drawn last, holds what shows there.
    for (auto shift = shifts_.rbegin(); shift != shifts_.rend(); ++shift) {
        if (shift->cells.contains(column, row)) {
            return shift->dx;
        }
    }
    return 0;
}

std::string CellGrid::rowText(int row) const
{
    std::string text;
    for (int column = 0; column < columns_; ++column) {
        for (char32_t c : at(column, row).text) {
            text += Platform::Utf8::encode(c);
        }
    }
    return text;
}

} // namespace Device
