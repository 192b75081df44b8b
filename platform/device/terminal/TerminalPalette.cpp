/*
 * Reduces a colour to an index in the terminal's palette. With 256 colours or more, nearest()
 * searches the fixed part of the palette by weighted distance; with fewer, it goes by hue for
 * vivid colours and by lightness for the rest. pair() builds on it and replaces a foreground that
 * lands on its background's index.
 */
#include "device/terminal/TerminalPalette.h"

#include <algorithm>
#include <cmath>

namespace Device {

namespace {

struct Rgb
{
    double red, green, blue;
};

Rgb rgbOf(Color c)
{
    return {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
}

double hueOf(Rgb c)
{
    double max = std::max({c.red, c.green, c.blue});
    double min = std::min({c.red, c.green, c.blue});
    double range = max - min;
    // A grey has no hue, and its zero range must not reach the divisions below.
    if (range <= 0) {
        return 0;
    }
    double hue = max == c.red     ? (c.green - c.blue) / range
                 : max == c.green ? 2 + (c.blue - c.red) / range
                                  : 4 + (c.red - c.green) / range;
    // The added turn keeps reds that lean to blue positive: -10 degrees becomes 350.
    return std::fmod(hue * 60 + 360, 360);
}

// The xterm 256-colour cube and grey ramp (indices 16 to 255); the first 16 vary between
// terminals, so they are not matched against.
Color xterm256(int index)
{
    static constexpr std::uint8_t levels[] = {0, 95, 135, 175, 215, 255};
    if (index >= 232) {
        auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey, 255};
    }
    // Index 33 gives 17, whose base-6 digits 0, 2, 5 select red 0, green 135 and blue 255.
    int cube = index - 16;
    return {levels[cube / 36], levels[(cube / 6) % 6], levels[cube % 6], 255};
}

double distance(Color a, Color b)
{
    // Weighted for how the eye tells colours apart ("redmean").
    double mean = (a.red + b.red) / 2.0;
    double dr = a.red - b.red;
    double dg = a.green - b.green;
    double db = a.blue - b.blue;
    // Left squared, as only the order of distances matters.
    return (2 + mean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - mean) / 256) * db * db;
}

int nearestAnsi(Color color, bool bright)
{
    Rgb c = rgbOf(color);
    double value = std::max({c.red, c.green, c.blue});
    if (!TerminalPalette::isVivid(color)) {
        double light = (c.red + c.green + c.blue) / 3;
        if (!bright) {
            return light < 0.5 ? 0 : 7;
        }
        return light < 0.25 ? 0 : light < 0.5 ? 8 : light < 0.8 ? 7 : 15;
    }
    // Red, yellow, green, cyan, blue, magenta by hue, 60 degrees apart.
    static constexpr int byHue[] = {1, 3, 2, 6, 4, 5};
    // The tint #007AFF has a hue near 211, which rounds to sector 4, blue; 350 degrees rounds to 6
    // and wraps to red.
    int sector = static_cast<int>(std::lround(hueOf(c) / 60)) % 6;
    return byHue[sector] + (bright && value > 0.9 ? 8 : 0);
}

} // namespace

int TerminalPalette::nearest(Color color) const
{
    if (colors_ < 256) {
        return nearestAnsi(color, colors_ >= 16);
    }
    int best = 16;
    for (int index = 17; index < 256; ++index) {
        if (distance(color, xterm256(index)) < distance(color, xterm256(best))) {
            best = index;
        }
    }
    return best;
}

TerminalPalette::Pair TerminalPalette::pair(std::optional<Color> foreground,
                                            std::optional<Color> background) const
{
    Pair pair{foreground ? nearest(*foreground) : -1, background ? nearest(*background) : -1, false};
    // Two absent colours are both -1 and do not count as a clash. With eight colours, grey 200 on
    // white gives 7 twice, so the text becomes black, 0.
    if (pair.foreground >= 0 && pair.foreground == pair.background) {
        pair.foreground = nearest(isDark(*background) ? Color{255, 255, 255, 255} : Color{0, 0, 0, 255});
        pair.dimmed = true;
    }
    return pair;
}

bool TerminalPalette::isDark(Color color)
{
    Rgb c = rgbOf(color);
    return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue < 0.5;
}

bool TerminalPalette::isVivid(Color color)
{
    Rgb c = rgbOf(color);
    double max = std::max({c.red, c.green, c.blue});
    double min = std::min({c.red, c.green, c.blue});
    // The first test also keeps black from dividing by zero.
    return max > 0.3 && (max - min) / max > 0.4;
}

} // namespace Device
