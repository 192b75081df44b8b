#pragma once

#include "device/Scene.h"
#include "device/terminal/CellGrid.h"
#include "device/terminal/CellMapping.h"
#include "device/terminal/TerminalPalette.h"

#include <string_view>

namespace Device {

// Puts the scene on the terminal's screen through curses: drawn onto character cells
// (TerminalCanvas), and each cell written with the nearest of the terminal's colours; below the
// screen, on the terminal's last row, a line of the keys while there is room for it.
class TerminalPresenter
{
public:
    // Both outlive the painter; the mapping follows the terminal's size.
    TerminalPresenter(const CellMapping& mapping, const TextMetrics& metrics)
        : mapping_(mapping), metrics_(metrics)
    {
    }

    static constexpr std::string_view keyLine = "Tab next · Enter press · Esc close · Ctrl+C quit";
    // Whether a terminal of this size has room for the key line besides the screen.
    static bool fitsKeyLine(int columns, int rows);

    // How many colours the terminal shows (0 for none), and whether it is sent UTF-8 (otherwise
    // ASCII and its own line-drawing characters).
    void setTerminal(int colors, bool utf8)
    {
        palette_ = TerminalPalette(colors);
        utf8_ = utf8;
    }
    // The key line on the row below the mapping's, or none.
    void setKeyLine(bool shown) { keyLineShown_ = shown; }
    void paint(const Scene& scene);
    // How far right of where the scene put it the last frame drew what shows in the cell (points).
    double shiftAt(int column, int row) const { return grid_.shiftAt(column, row); }
    // In place of a screen that cannot be read on a terminal of this size: what size it needs,
    // wrapped to the terminal's width and centred.
    void paintTooSmall(int columns, int rows, int neededColumns, int neededRows);

private:
    // Copies the grid to the terminal, the cursor where the grid says.
    void show();
    void put(int column, int row, const Cell& cell) const;

    const CellMapping& mapping_;
    const TextMetrics& metrics_;
    CellGrid grid_{0, 0};
    TerminalPalette palette_{0};
    bool keyLineShown_ = false;
    bool utf8_ = true;
};

} // namespace Device
