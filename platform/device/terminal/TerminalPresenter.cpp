#include "device/terminal/TerminalPresenter.h"

#include "core/Utf8.h"
#include "device/terminal/TerminalCanvas.h"
#include "device/terminal/TerminalText.h"

#include <algorithm>
#include <curses.h>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace Device {

namespace {

// Fewer rows than this are all the screen's.
constexpr int keyLineMinimumRows = 12;
constexpr Color keyLineColor{0x8E, 0x8E, 0x93};

// What a terminal that is not sent UTF-8 shows for the characters the canvas draws: its own
// line-drawing characters, by the VT100's letters for them (curses falls back on ASCII where the
// terminal has none), or ASCII.
struct StandIn
{
    char32_t character;
    char standIn;
};
constexpr StandIn lineDrawing[] = {
    {U'─', 'q'}, {U'│', 'x'}, {U'┌', 'l'}, {U'╭', 'l'}, {U'┐', 'k'}, {U'╮', 'k'},
    {U'└', 'm'}, {U'╰', 'm'}, {U'┘', 'j'}, {U'╯', 'j'}, {U'●', '`'}, {U'·', '~'},
};
constexpr StandIn ascii[] = {{U'▸', '>'}};
// Any other character beyond ASCII, in each cell it takes.
constexpr char unknown = '?';

const StandIn* find(std::span<const StandIn> table, char32_t c)
{
    const auto found =
        std::find_if(table.begin(), table.end(), [c](const StandIn& s) { return s.character == c; });
    return found != table.end() ? &*found : nullptr;
}

} // namespace

bool TerminalPresenter::fitsKeyLine(int columns, int rows)
{
    return rows >= keyLineMinimumRows && columns >= TerminalText::columns(keyLine);
}

void TerminalPresenter::paint(const Scene& scene)
{
    grid_ = CellGrid(mapping_.terminalColumns(), mapping_.terminalRows() + (keyLineShown_ ? 1 : 0));
    TerminalCanvas canvas(grid_, mapping_, metrics_);
    scene.draw(canvas);
    if (keyLineShown_) {
        int column = (grid_.columns() - TerminalText::columns(keyLine)) / 2;
        for (char32_t c : Platform::Utf8::decode(keyLine)) {
            grid_.put(column++, grid_.rows() - 1, c, 1, keyLineColor, false);
        }
    }
    show();
}

void TerminalPresenter::paintTooSmall(int columns, int rows, int neededColumns, int neededRows)
{
    grid_ = CellGrid(columns, rows);
    const std::string needed = std::to_string(neededColumns) + "x" + std::to_string(neededRows);
    // Broken at spaces into lines as wide as the terminal; a word wider than that is cut.
    auto wrapped = [columns](const std::string& message) {
        std::vector<std::string> lines;
        std::istringstream words(message);
        for (std::string word; words >> word;) {
            if (!lines.empty() && static_cast<int>(lines.back().size() + 1 + word.size()) <= columns) {
                lines.back() += " " + word;
            } else {
                lines.push_back(word.substr(0, static_cast<std::size_t>(columns)));
            }
        }
        return lines;
    };
    std::vector<std::string> lines =
        wrapped("This terminal (" + std::to_string(columns) + "x" + std::to_string(rows) +
                ") is too small: the app needs " + needed + ".");
    if (static_cast<int>(lines.size()) > rows) {
        lines = wrapped("Too small: needs " + needed);
    }
    int row = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
    for (const std::string& line : lines) {
        int column = (columns - static_cast<int>(line.size())) / 2;
        for (char c : line) {
            grid_.put(column++, row, static_cast<char32_t>(c), 1, std::nullopt, false);
        }
        ++row;
    }
    show();
}

void TerminalPresenter::show()
{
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

void TerminalPresenter::put(int column, int row, const Cell& cell) const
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
        const TerminalPalette::Pair colors = palette_.pair(cell.foreground, cell.background);
        if (colors.foreground >= 0 || colors.background >= 0) {
            pair = std::max(0, alloc_pair(colors.foreground, colors.background));
        }
        if (colors.dimmed) {
            attributes |= A_DIM;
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
    cchar_t character;
    if (!utf8_ && cell.text.front() >= 0x80) {
        const char32_t c = cell.text.front();
        if (const StandIn* line = find(lineDrawing, c)) {
            attr_t lineAttributes = 0;
            short linePair = 0;
            getcchar(NCURSES_WACS(line->standIn), text, &lineAttributes, &linePair, nullptr);
            setcchar(&character, text, attributes | lineAttributes, 0, &pair);
            mvadd_wch(row, column, &character);
            return;
        }
        const StandIn* standIn = find(ascii, c);
        text[0] = static_cast<wchar_t>(standIn != nullptr ? standIn->standIn : unknown);
        setcchar(&character, text, attributes, 0, &pair);
        // A wide character's stand-in in both its cells, so that the columns stay as measured.
        for (int k = 0; k < TerminalText::width(c); ++k) {
            mvadd_wch(row, column + k, &character);
        }
        return;
    }
    std::size_t length = std::min<std::size_t>(cell.text.size(), CCHARW_MAX);
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<wchar_t>(cell.text[i]);
    }
    setcchar(&character, text, attributes, 0, &pair);
    mvadd_wch(row, column, &character);
}

} // namespace Device
