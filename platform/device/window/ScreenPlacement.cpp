/*
 * Maps between a screen measured in points and the window pixels it fills. fit chooses the scale
 * and margins, and bounds turns them into the pixel box that limits pixelsOf. toPoints goes the
 * other way.
 */
#include "device/window/ScreenPlacement.h"

#include <algorithm>
#include <cmath>

namespace Device {

ScreenPlacement ScreenPlacement::fit(Size screen, int width, int height)
{
    // The tighter axis decides: 400 x 800 points in 1000 x 1000 pixels gives min(2.5, 1.25) =
    // 1.25, so margins of 250 and 0.
    const double scale = std::max(std::min(width / screen.width, height / screen.height), 0.0);
    const auto margin = [](int pixels, double used) {
        return std::max(0, static_cast<int>(std::floor((pixels - used) / 2)));
    };
    return {screen, scale, margin(width, screen.width * scale), margin(height, screen.height * scale)};
}

ScreenPlacement::Box ScreenPlacement::bounds() const
{
    return {x_, y_, x_ + static_cast<int>(std::lround(screen_.width * scale_)),
            y_ + static_cast<int>(std::lround(screen_.height * scale_))};
}

ScreenPlacement::Box ScreenPlacement::pixelsOf(Rect area) const
{
    const Box screen = bounds();
    // NaN would pass through the clamp, and converting it to int is undefined, so such an area
    // counts as the whole screen.
    if (!std::isfinite(area.minX()) || !std::isfinite(area.minY()) || !std::isfinite(area.maxX()) ||
        !std::isfinite(area.maxY())) {
        return screen;
    }
    const auto outward = [](double pixel, bool up) {
        return static_cast<int>(up ? std::ceil(pixel) : std::floor(pixel));
    };
    // Bounded before the conversion: an area far off the screen must not overflow an int.
    const auto clamped = [](double value, int low, int high) {
        return std::clamp(value, static_cast<double>(low), static_cast<double>(high));
    };
    // Low edges round down and high edges up: at scale 1.5 from pixel 0, points 1 to 3 cover 1.5
    // to 4.5, so pixels [1, 5).
    return {outward(clamped(x_ + area.minX() * scale_, screen.x0, screen.x1), false),
            outward(clamped(y_ + area.minY() * scale_, screen.y0, screen.y1), false),
            outward(clamped(x_ + area.maxX() * scale_, screen.x0, screen.x1), true),
            outward(clamped(y_ + area.maxY() * scale_, screen.y0, screen.y1), true)};
}

Point ScreenPlacement::toPoints(double x, double y) const
{
    // fit gives scale 0 for a window without width or height; dividing by it would yield no usable
    // point.
    if (scale_ <= 0) {
        return {};
    }
    return {(x - x_) / scale_, (y - y_) / scale_};
}

} // namespace Device
