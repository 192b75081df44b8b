#pragma once

#include "device/Geometry.h"
#include "device/terminal/CellMapping.h"

#include <optional>
#include <string>
#include <vector>

namespace Device {

// One character cell as the canvas leaves it; colours that are missing are the terminal's own.
struct Cell
{
    // The character and its combining marks; empty on the right half of a wide character.
    std::u32string text = U" ";
    std::optional<Color> foreground;
    std::optional<Color> background;
    bool bold = false;
    bool underline = false;
    // Foreground and background swapped: a caret on the character after it.
    bool inverse = false;
    // In a text selection, shown in reverse video; what is written into the cell keeps it.
    bool selected = false;
    // It shows a box's left or right side, which what is drawn inside the box leaves alone;
    // whatever else is written into the cell clears it.
    bool leftSide = false;
    bool rightSide = false;
};

struct CellPosition
{
    int column = 0;
    int row = 0;
    bool operator==(const CellPosition&) const = default;
};

// The frame the canvas draws into and the display copies to the terminal.
class CellGrid
{
public:
    CellGrid(int columns, int rows);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool contains(int column, int row) const
    {
        return column >= 0 && column < columns_ && row >= 0 && row < rows_;
    }
    Cell& at(int column, int row) { return cells_[static_cast<std::size_t>(row * columns_ + column)]; }
    const Cell& at(int column, int row) const
    {
        return cells_[static_cast<std::size_t>(row * columns_ + column)];
    }

    // Writes a character of the given width (1 or 2) keeping the background; a wide character
    // that it overwrites half of loses its other half too.
    void put(int column, int row, char32_t character, int width, std::optional<Color> foreground, bool bold);
    // Adds a combining mark to a cell's character.
    void combine(int column, int row, char32_t mark);
    // What one row shows, as UTF-8, the halves of wide characters skipped.
    std::string rowText(int row) const;
    // Where the terminal's own cursor goes (a text caret), if anywhere.
    std::optional<CellPosition> cursor() const { return cursor_; }
    void setCursor(CellPosition position) { cursor_ = position; }
    // What is drawn in these cells lies that far right (points) of where the scene put it: a click
    // there means the point as far left.
    void addShift(CellRect cells, double dx) { shifts_.push_back({cells, dx}); }
    double shiftAt(int column, int row) const;

private:
    void breakWide(int column, int row);

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    std::optional<CellPosition> cursor_;
    struct Shift
    {
        CellRect cells;
        double dx;
    };
    std::vector<Shift> shifts_;
};

} // namespace Device
