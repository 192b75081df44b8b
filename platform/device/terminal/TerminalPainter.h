#pragma once

#include "device/Scene.h"
#include "device/terminal/CellGrid.h"
#include "device/terminal/CellMapping.h"
#include "device/terminal/TerminalPalette.h"

namespace Device {

// Puts the scene on the terminal's screen through curses: drawn onto character cells
// (TerminalCanvas), and each cell written with the nearest of the terminal's colours.
class TerminalPainter
{
public:
    // Both outlive the painter; the mapping follows the terminal's size.
    TerminalPainter(const CellMapping& mapping, const TextMetrics& metrics)
        : mapping_(mapping), metrics_(metrics)
    {
    }

    // How many colours the terminal shows (0 for none).
    void setColors(int colors) { palette_ = TerminalPalette(colors); }
    void paint(const Scene& scene);

private:
    void put(int column, int row, const Cell& cell) const;

    const CellMapping& mapping_;
    const TextMetrics& metrics_;
    CellGrid grid_{0, 0};
    TerminalPalette palette_{0};
};

} // namespace Device
