/*
 * Plain value types for places, areas, colours and fonts on the simulated screen. Rect stores only
 * an origin and a size and works out its edges from them on each call.
 */
#pragma once

#include <cstdint>

namespace Device {

// Points of the simulated screen (375 x 667), origin top left.
struct Point
{
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size
{
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect
{
    Point origin;
    Size size;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    Point center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }
    // The left and top edges are inside, the right and bottom ones outside: from x 0 with width
    // 375, 374.9 is in and 375 is not. A rect without width or height contains no point.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool operator==(const Rect&) const = default;
};

struct Color
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

enum class FontWeight
{
    Regular,
    Bold,
};

struct Font
{
    double size = 17;
    FontWeight weight = FontWeight::Regular;
};

} // namespace Device
