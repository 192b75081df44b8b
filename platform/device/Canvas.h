#pragma once

#include "device/Geometry.h"
#include "device/TextMetrics.h"

#include <string_view>

namespace Device {

// What a view draws itself with. Coordinates are points, relative to the current origin.
class Canvas
{
public:
    virtual ~Canvas() = default;

    virtual void fillRect(Rect rect, Color color) = 0;
    virtual void fillRoundedRect(Rect rect, double radius, Color color) = 0;
    virtual void strokeRoundedRect(Rect rect, double radius, double lineWidth, Color color) = 0;
    // How far outside its rect a focus ring may draw.
    static constexpr double focusRingReach = 4;

    // Shows that what lies in rect has the keyboard focus: a ring along its edge where there are
    // pixels; where there are only character cells, a mark of the display's own.
    virtual void drawFocusRing(Rect rect, double radius, Color color) = 0;
    // Draws one line of text with its top left corner at origin.
    virtual void drawText(std::string_view utf8, Point origin, Font font, Color color) = 0;
    // The band behind selected text.
    virtual void fillSelection(Rect rect, Color color) { fillRect(rect, color); }
    // The text caret, lit or dark in its blink. A display whose own cursor shows the caret (a
    // terminal) puts that cursor there either way.
    virtual void drawCaret(Rect rect, Color color, bool lit)
    {
        if (lit) {
            fillRect(rect, color);
        }
    }

    // Where the eye goes on what has the keyboard focus and holds no caret (a slider's thumb, the
    // first letter of a button's caption). A display whose own cursor can stand there (a terminal,
    // whose screen reader follows it) puts it there; one with pixels has the focus ring.
    virtual void markFocus(Point) {}

    // save() keeps the origin and clip; restore() brings back the last kept ones.
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(double dx, double dy) = 0;
    // Intersects the clip with rect.
    virtual void clip(Rect rect) = 0;

    virtual const TextMetrics& metrics() const = 0;
};

} // namespace Device
