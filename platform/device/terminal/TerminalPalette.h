#pragma once

#include "device/Geometry.h"

#include <optional>

namespace Device {

// The colours a terminal has, and which of them comes nearest to one the app draws with.
class TerminalPalette
{
public:
    // 0 (a terminal without colours), 8, 16, or 256 and more.
    explicit TerminalPalette(int colors) : colors_(colors) {}

    bool hasColors() const { return colors_ >= 8; }
    // The index of the nearest colour; the tint (#007AFF) comes out as a blue on every palette.
    int nearest(Color color) const;

    // The indices a text's colours take (-1 for the terminal's own): the nearest, unless the
    // foreground comes out as the background's colour (light grey text on white, with eight
    // colours), when it takes black or white, whichever stands out there, and is dimmed (it was
    // faint).
    struct Pair
    {
        int foreground;
        int background;
        bool dimmed;
    };
    Pair pair(std::optional<Color> foreground, std::optional<Color> background) const;

    // What a terminal without colours shows instead: dark backgrounds in reverse video, vivid
    // text (the tint) in bold.
    static bool isDark(Color color);
    static bool isVivid(Color color);

private:
    int colors_;
};

} // namespace Device
