/*
 * Composes each frame in a fresh grid and then copies every cell to curses. The scene draws first
 * and the focused view is marked over it, so the mark changes cells that are already filled. The
 * cursor is placed after the cells because writing each of them moves it, and doupdate() then
 * sends the finished frame to the terminal.
 */
#include "device/terminal/TerminalPainter.h"

#include "device/terminal/TerminalCanvas.h"

#include <algorithm>
#include <curses.h>

namespace Device {

void TerminalPainter::paint(const Scene& scene, const ExposedView* focused)
{
    grid_ = CellGrid(mapping_.terminalColumns(), mapping_.terminalRows());
    TerminalCanvas canvas(grid_, mapping_, metrics_);
    scene.draw(canvas);
    if (focused != nullptr) {
        mark(*focused);
    }
    for (int row = 0; row < grid_.rows(); ++row) {
        for (int column = 0; column < grid_.columns(); ++column) {
            put(column, row, grid_.at(column, row));
        }
    }
    // The real cursor at a field's caret, so that the person (and a screen reader) sees where
    // typing goes; hidden otherwise.
    if (const std::optional<CellPosition> cursor = grid_.cursor()) {
        wmove(stdscr, cursor->row, cursor->column);
        curs_set(1);
    } else {
        curs_set(0);
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalPainter::mark(const ExposedView& focused)
{
    CellRect cells = mapping_.cells(focused.frameOnScreen()).intersection(mapping_.screenCells());
    for (int row = cells.row; row < cells.row + cells.rows; ++row) {
        for (int column = cells.column; column < cells.column + cells.columns; ++column) {
            grid_.at(column, row).underline = true;
        }
    }
    // The marker takes the cell left of the view, so a view at column 0 gets none. The emptiness
    // test also keeps the clamp's upper bound from falling below its lower one.
    if (!cells.isEmpty() && cells.column > 0) {
        // On the row of the view's middle, where its text or track is drawn.
        int row = std::clamp(mapping_.rowAt(focused.frameOnScreen().center().y), cells.row,
                             cells.row + cells.rows - 1);
        grid_.put(cells.column - 1, row, U'▸', 1, std::nullopt, true);
    }
}

void TerminalPainter::put(int column, int row, const Cell& cell) const
{
    if (cell.text.empty()) {
        return; // the right half of a wide character
    }
    attr_t attributes = A_NORMAL;
    int pair = 0;
    if (cell.bold) {
        attributes |= A_BOLD;
    }
    if (cell.underline) {
        attributes |= A_UNDERLINE;
    }
    if (cell.inverse || cell.selected) {
        attributes |= A_REVERSE;
    }
    if (palette_.hasColors()) {
        int foreground = cell.foreground ? palette_.nearest(*cell.foreground) : -1;
        int background = cell.background ? palette_.nearest(*cell.background) : -1;
        if (foreground >= 0 || background >= 0) {
            // An index of -1 asks for the terminal's own colour. When alloc_pair() fails it
            // returns -1 too, which becomes pair 0, so the cell is still drawn.
            pair = std::max(0, alloc_pair(foreground, background));
        }
    } else {
        if (cell.background && TerminalPalette::isDark(*cell.background)) {
            attributes |= A_REVERSE;
        }
        if (cell.foreground && TerminalPalette::isVivid(*cell.foreground)) {
            attributes |= A_BOLD;
        }
    }
    wchar_t text[CCHARW_MAX + 1] = {};
    // Code points past CCHARW_MAX are dropped; the array's extra element stays zero and ends the
    // string for setcchar().
    std::size_t length = std::min<std::size_t>(cell.text.size(), CCHARW_MAX);
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<wchar_t>(cell.text[i]);
    }
    cchar_t character;
    // ncurses takes the pair from the int behind the last argument, which is not limited to the
    // range of the short before it.
    setcchar(&character, text, attributes, 0, &pair);
    mvadd_wch(row, column, &character);
}

} // namespace Device
