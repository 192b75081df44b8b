#pragma once

#include "device/Geometry.h"

namespace Device {

// Where the simulated screen lies in a window's pixels: scaled to fit them with its aspect kept and
// centred, its top left corner on a whole pixel. Pixel boxes are half-open.
class ScreenPlacement
{
public:
    struct Box
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool operator==(const Box&) const = default;
    };

    ScreenPlacement() = default;
    // The screen of that size in points at that many pixels a point, its top left corner at pixel
    // (x, y).
    ScreenPlacement(Size screen, double scale, int x, int y) : screen_(screen), scale_(scale), x_(x), y_(y) {}
    // The screen fitted into pixels of that size.
    static ScreenPlacement fit(Size screen, int width, int height);

    Size screen() const { return screen_; }
    double scale() const { return scale_; }
    int x() const { return x_; }
    int y() const { return y_; }
    // The screen's pixels.
    Box bounds() const;
    // The pixels that any part of the area (points) touches, within the screen's.
    Box pixelsOf(Rect area) const;
    // A pixel position as a point on the screen, which may lie off it.
    Point toPoints(double x, double y) const;

    bool operator==(const ScreenPlacement&) const = default;

private:
    Size screen_;
    double scale_ = 1;
    int x_ = 0;
    int y_ = 0;
};

} // namespace Device
