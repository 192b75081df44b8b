#pragma once

#include "device/Geometry.h"

namespace Device {

// A block of terminal cells: first column and row, and how many of each.
struct CellRect
{
    int column = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;

    bool isEmpty() const { return columns <= 0 || rows <= 0; }
    bool contains(int c, int r) const
    {
        return c >= column && c < column + columns && r >= row && r < row + rows;
    }
    CellRect intersection(const CellRect& other) const;
};

// How the simulated screen's points land on a terminal's cells: scaled to fit, the phone's aspect
// kept as far as cells allow (a cell is about twice as tall as it is wide), centred. A screen that
// would be narrower or lower than the minimums so is stretched that way, as far as the terminal
// has cells: on a short terminal the phone's aspect would leave too few columns for its text.
class CellMapping
{
public:
    static constexpr double cellAspect = 2;
    static constexpr int minimumColumns = 40;
    static constexpr int minimumRows = 20;

    CellMapping(int terminalColumns, int terminalRows, Size screen);

    int terminalColumns() const { return terminalColumns_; }
    int terminalRows() const { return terminalRows_; }
    double pointsPerColumn() const { return pointsPerColumn_; }
    double pointsPerRow() const { return pointsPerRow_; }
    // Where the screen lies on the terminal.
    const CellRect& screenCells() const { return screen_; }

    // The cells whose centres the rect covers; at least the one under its middle when it is not
    // empty, so that thin things (a slider's track, a one-line frame) still show.
    CellRect cells(Rect rect) const;
    // The cell a point lies in.
    int columnAt(double x) const;
    int rowAt(double y) const;
    // The centre of a cell, in points; what a click on it touches.
    Point pointAt(int column, int row) const;

private:
    struct Span
    {
        int first;
        int count;
    };
    static Span span(double min, double max, double unit);

    int terminalColumns_;
    int terminalRows_;
    double pointsPerColumn_;
    double pointsPerRow_;
    CellRect screen_;
};

} // namespace Device
