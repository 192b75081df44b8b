#pragma once

#include "device/Canvas.h"
#include "device/CanvasState.h"
#include "device/terminal/CellGrid.h"
#include "device/terminal/CellMapping.h"

namespace Device {

// A canvas over character cells: fills become cell backgrounds (thin ones a line of box
// characters), strokes box characters, text whole cells; the focus is underlined with a marker
// on its left, so that it shows without colours too.
class TerminalCanvas : public Canvas
{
public:
    TerminalCanvas(CellGrid& grid, const CellMapping& mapping, const TextMetrics& metrics);

    void fillRect(Rect rect, Color color) override;
    void fillRoundedRect(Rect rect, double radius, Color color) override;
    void strokeRoundedRect(Rect rect, double radius, double lineWidth, Color color) override;
    void drawFocusRing(Rect rect, double radius, Color color) override;
    void markFocus(Point point) override;
    void drawText(std::string_view utf8, Point origin, Font font, Color color) override;
    // Selected cells show in reverse video, whatever the colours.
    void fillSelection(Rect rect, Color color) override;
    // The terminal's cursor goes to the cell the caret stands before, lit or not: it blinks itself.
    void drawCaret(Rect rect, Color color, bool lit) override;

    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void clip(Rect rect) override;

    const TextMetrics& metrics() const override { return metrics_; }

private:
    CellRect cellsOf(Rect rect) const;
    // A circle, which the canvas draws as one glyph (putDot).
    static bool isDot(Rect rect, double radius);
    void putDot(Rect rect, Color color);
    enum class Side
    {
        None,
        Left,
        Right,
    };
    void putLine(int column, int row, char32_t character, Color color, Side side = Side::None);
    // Whether a cell of the column, on the rows of the cells, shows a box's side.
    bool showsSide(const CellRect& cells, int column, Side side) const;
    // Text from a cell on, in the order given; mirrored where it runs right to left.
    void putText(std::string_view utf8, int column, int row, Color color, bool bold, bool mirrored);
    CellPosition cellAt(Point point) const;
    // The same, kept on the clip's last cell when it lies just past it.
    CellPosition cellInClip(Point point) const;
    // The terminal's cursor there, if the clip shows it.
    void putCursor(CellPosition cell);

    CellGrid& grid_;
    const CellMapping& mapping_;
    const TextMetrics& metrics_;
    CanvasState<CellRect> state_;
};

} // namespace Device
