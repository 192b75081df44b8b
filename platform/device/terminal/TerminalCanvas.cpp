#include "device/terminal/TerminalCanvas.h"

#include "core/TextBoundaries.h"
#include "core/Utf8.h"
#include "device/terminal/TerminalText.h"
#include "device/terminal/VisualLine.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace Device {

namespace {

constexpr Color white{255, 255, 255, 255};

// Whether a cell shows a character of text, rather than nothing or a line drawn.
bool holdsText(const Cell& cell)
{
    const char32_t c = cell.text.empty() ? U' ' : cell.text.front();
    const bool drawn = c == U' ' || (c >= U'─' && c <= U'╿') || c == U'●' || c == U'[' || c == U']';
    return !drawn;
}

Color blend(Color over, Color under)
{
    double a = over.alpha / 255.0;
    auto mix = [a](std::uint8_t top, std::uint8_t bottom) {
        return static_cast<std::uint8_t>(a * top + (1 - a) * bottom + 0.5);
    };
    return {mix(over.red, under.red), mix(over.green, under.green), mix(over.blue, under.blue), 255};
}

} // namespace

TerminalCanvas::TerminalCanvas(CellGrid& grid, const CellMapping& mapping, const TextMetrics& metrics)
    : grid_(grid), mapping_(mapping), metrics_(metrics), state_(mapping.screenCells())
{
}

CellRect TerminalCanvas::cellsOf(Rect rect) const
{
    rect.origin.x += state_.origin().x;
    rect.origin.y += state_.origin().y;
    return mapping_.cells(rect);
}

void TerminalCanvas::putLine(int column, int row, char32_t character, Color color, Side side)
{
    if (state_.clip().contains(column, row) && grid_.contains(column, row)) {
        grid_.put(column, row, character, 1, color, false);
        grid_.at(column, row).leftSide = side == Side::Left;
        grid_.at(column, row).rightSide = side == Side::Right;
    }
}

void TerminalCanvas::fillRect(Rect rect, Color color)
{
    if (color.alpha == 0) {
        return;
    }
    CellRect cells = cellsOf(rect);
    double height = rect.size.height;
    double width = rect.size.width;
    // Less than half a cell across: a rule, a track or a divider, drawn as a line of characters.
    char32_t line = height < mapping_.pointsPerRow() / 2 && width >= height ? U'─'
                    : width < mapping_.pointsPerColumn() / 2                ? U'│'
                                                                            : 0;
    if (line == U'│') {
        // A thin upright line lies between cells, like a caret between characters: it takes the
        // cell whose left edge is nearest, as text does, and shows on a character there as a block
        // cursor instead of hiding it.
        int column = cellsOf({rect.origin, {}}).column;
        for (int row = cells.row; row < cells.row + cells.rows; ++row) {
            bool holdsCharacter = grid_.contains(column, row) && grid_.at(column, row).text != U" ";
            if (holdsCharacter && state_.clip().contains(column, row)) {
                grid_.at(column, row).inverse = true;
            } else {
                putLine(column, row, line, color);
            }
        }
        return;
    }
    if (line != 0) {
        for (int row = cells.row; row < cells.row + cells.rows; ++row) {
            for (int column = cells.column; column < cells.column + cells.columns; ++column) {
                // A rule on a row of text (an alert's separator under its message, on a terminal
                // of few rows) goes under the text, not over it.
                if (!grid_.contains(column, row) || !holdsText(grid_.at(column, row))) {
                    putLine(column, row, line, color);
                }
            }
        }
        return;
    }
    CellRect visible = cells.intersection(state_.clip()).intersection({0, 0, grid_.columns(), grid_.rows()});
    for (int row = visible.row; row < visible.row + visible.rows; ++row) {
        for (int column = visible.column; column < visible.column + visible.columns; ++column) {
            Cell& cell = grid_.at(column, row);
            if (color.alpha == 255) {
                // An opaque fill covers whatever was drawn there, half of a wide character included.
                grid_.put(column, row, U' ', 1, std::nullopt, false);
                cell.background = color;
            } else {
                // A translucent one (an alert's dimming) tints what shows through.
                cell.background = blend(color, cell.background.value_or(white));
                if (cell.foreground) {
                    cell.foreground = blend(color, *cell.foreground);
                }
            }
        }
    }
}

void TerminalCanvas::fillRoundedRect(Rect rect, double radius, Color color)
{
    if (isDot(rect, radius)) {
        putDot(rect, color);
        return;
    }
    // Corners smaller than a cell cannot show; the fill is the rectangle's cells.
    fillRect(rect, color);
}

bool TerminalCanvas::isDot(Rect rect, double radius)
{
    constexpr double hair = 1e-6;
    return std::abs(rect.size.width - rect.size.height) < hair && 2 * radius >= rect.size.width - hair;
}

void TerminalCanvas::putDot(Rect rect, Color color)
{
    // A terminal has no round shapes: a circle (a slider's thumb) is one glyph, whatever its size,
    // on the cell a caret or focus mark at its centre takes, so that the cursor stands on it.
    const CellPosition cell = cellInClip(rect.center());
    color.alpha = 255;
    putLine(cell.column, cell.row, U'●', color);
}

void TerminalCanvas::strokeRoundedRect(Rect rect, double radius, double, Color color)
{
    if (isDot(rect, radius)) {
        putDot(rect, color);
        return;
    }
    CellRect cells = cellsOf(rect);
    if (cells.isEmpty()) {
        return;
    }
    // As many rows as the height holds whole, wherever it lands on the cells, so that like views
    // look alike; within the cells the rect covers, so that a clip to it keeps every side.
    double middle = rect.center().y + state_.origin().y;
    int rows = std::clamp(static_cast<int>(std::floor(rect.size.height / mapping_.pointsPerRow() + 1e-9)), 1,
                          cells.rows);
    int top = std::clamp(mapping_.screenCells().row +
                             static_cast<int>(std::lround(middle / mapping_.pointsPerRow() - rows / 2.0)),
                         cells.row, cells.row + cells.rows - rows);
    int bottom = top + rows - 1;
    int left = cells.column;
    int right = cells.column + cells.columns - 1;
    if (rows < 3 || cells.columns < 2) {
        // Too low for a box around a line of text: brackets at its ends on the row of the text
        // it holds, which is centred in it.
        int row = std::clamp(mapping_.rowAt(middle), cells.row, cells.row + cells.rows - 1);
        putLine(left, row, cells.columns < 2 ? U'│' : U'[', color, Side::Left);
        if (cells.columns >= 2) {
            putLine(right, row, U']', color, Side::Right);
        }
        return;
    }
    bool rounded = radius > 0;
    for (int column = left + 1; column < right; ++column) {
        putLine(column, top, U'─', color);
        putLine(column, bottom, U'─', color);
    }
    for (int row = top + 1; row < bottom; ++row) {
        putLine(left, row, U'│', color, Side::Left);
        putLine(right, row, U'│', color, Side::Right);
    }
    putLine(left, top, rounded ? U'╭' : U'┌', color);
    putLine(right, top, rounded ? U'╮' : U'┐', color);
    putLine(left, bottom, rounded ? U'╰' : U'└', color);
    putLine(right, bottom, rounded ? U'╯' : U'┘', color);
}

void TerminalCanvas::drawFocusRing(Rect rect, double, Color)
{
    CellRect cells = cellsOf(rect).intersection(mapping_.screenCells());
    for (int row = cells.row; row < cells.row + cells.rows; ++row) {
        for (int column = cells.column; column < cells.column + cells.columns; ++column) {
            grid_.at(column, row).underline = true;
        }
    }
    if (!cells.isEmpty() && cells.column > 0) {
        // On the row of the middle, where a view's text or track is drawn.
        int row = std::clamp(mapping_.rowAt(rect.center().y + state_.origin().y), cells.row,
                             cells.row + cells.rows - 1);
        grid_.put(cells.column - 1, row, U'▸', 1, std::nullopt, true);
    }
}

void TerminalCanvas::drawText(std::string_view utf8, Point origin, Font font, Color color)
{
    Point at{origin.x + state_.origin().x, origin.y + state_.origin().y};
    // The line goes in the row under its middle, from the first cell whose centre it reaches.
    const int row = mapping_.rowAt(at.y + mapping_.pointsPerRow() / 2);
    const int column = mapping_.cells({at, {}}).column;
    const bool bold = font.weight == FontWeight::Bold;
    if (!Platform::TextBoundaries::hasRightToLeft(utf8)) {
        putText(utf8, column, row, color, bold, false);
        return;
    }
    const VisualLine line(utf8);
    for (const VisualLine::Character& character : line.characters()) {
        putText(utf8.substr(character.start, character.end - character.start), column + character.column, row,
                color, bold, character.rightToLeft);
    }
}

void TerminalCanvas::putText(std::string_view utf8, int column, int row, Color color, bool bold,
                             bool mirrored)
{
    int previous = -1;
    for (char32_t c : Platform::Utf8::decode(utf8)) {
        int width = TerminalText::width(c);
        if (width == 0) {
            // A joiner or an emoji presentation selector makes a sequence whose width terminals
            // disagree on (a family is one emoji or three): drawn as its parts, it takes the
            // cells it was measured for.
            if (c == U'\u200D' || c == U'\uFE0F') {
                continue;
            }
            if (c >= 0x20 && previous >= 0) {
                grid_.combine(previous, row, c);
            }
            continue;
        }
        bool visible = state_.clip().contains(column, row) && state_.clip().contains(column + width - 1, row);
        if (visible && grid_.contains(column, row)) {
            // Right to left, a bracket shows its mirror image, as it opens the other way.
            grid_.put(column, row,
                      mirrored ? static_cast<char32_t>(u_charMirror(static_cast<UChar32>(c))) : c, width,
                      color, bold);
            previous = column;
        } else {
            previous = -1;
        }
        column += width;
    }
}

void TerminalCanvas::fillSelection(Rect rect, Color)
{
    const CellRect cells =
        cellsOf(rect).intersection(state_.clip()).intersection({0, 0, grid_.columns(), grid_.rows()});
    for (int row = cells.row; row < cells.row + cells.rows; ++row) {
        for (int column = cells.column; column < cells.column + cells.columns; ++column) {
            grid_.at(column, row).selected = true;
        }
    }
}

void TerminalCanvas::drawCaret(Rect rect, Color, bool)
{
    // On the row of its middle.
    putCursor(cellInClip({rect.minX(), rect.center().y}));
}

void TerminalCanvas::markFocus(Point point)
{
    putCursor(cellInClip(point));
}

CellPosition TerminalCanvas::cellInClip(Point point) const
{
    // A point at the clip's right end (a caret after the last character that shows, a slider's
    // thumb at its end) stands on the clip's last cell: the cursor cannot stand between cells, and
    // outside the clip it would not show at all.
    CellPosition cell = cellAt(point);
    const CellRect& clip = state_.clip();
    if (clip.columns > 0 && cell.column == clip.column + clip.columns) {
        --cell.column;
    }
    return cell;
}

CellPosition TerminalCanvas::cellAt(Point point) const
{
    // The cell whose left edge is nearest the point, as text is placed: a caption's first letter.
    const Point at{point.x + state_.origin().x, point.y + state_.origin().y};
    return {mapping_.cells({at, {}}).column, mapping_.rowAt(at.y)};
}

void TerminalCanvas::putCursor(CellPosition cell)
{
    if (state_.clip().contains(cell.column, cell.row) && grid_.contains(cell.column, cell.row)) {
        grid_.setCursor(cell);
    }
}

void TerminalCanvas::save()
{
    state_.save();
}

void TerminalCanvas::restore()
{
    state_.restore();
}

void TerminalCanvas::translate(double dx, double dy)
{
    state_.translate(dx, dy);
}

void TerminalCanvas::clip(Rect rect)
{
    CellRect cells = state_.clip().intersection(cellsOf(rect));
    // On a small terminal a cell is wider than a box's inset, and a clip inside the box may begin
    // on its left side: what it holds (text, caret, selection) then moves one cell right, so that
    // the first character does not cover the side, and a click there means the point as far left;
    // the clip begins a cell later. One that ends on the box's right side ends a cell before it.
    if (showsSide(cells, cells.column, Side::Left)) {
        state_.translate(mapping_.pointsPerColumn(), 0);
        ++cells.column;
        --cells.columns;
        grid_.addShift(cells, mapping_.pointsPerColumn());
    }
    if (cells.columns > 0 && showsSide(cells, cells.column + cells.columns - 1, Side::Right)) {
        --cells.columns;
    }
    state_.setClip(cells);
}

bool TerminalCanvas::showsSide(const CellRect& cells, int column, Side side) const
{
    for (int row = cells.row; row < cells.row + cells.rows; ++row) {
        if (grid_.contains(column, row) &&
            (side == Side::Left ? grid_.at(column, row).leftSide : grid_.at(column, row).rightSide)) {
            return true;
        }
    }
    return false;
}

} // namespace Device
