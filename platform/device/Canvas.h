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

    // save() keeps the origin and clip; restore() brings back the last kept ones.
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(double dx, double dy) = 0;
    // Intersects the clip with rect.
    virtual void clip(Rect rect) = 0;

    virtual const TextMetrics& metrics() const = 0;
};

} // namespace Device
