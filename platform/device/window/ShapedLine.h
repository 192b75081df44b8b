#pragma once

#include "core/CaretPlacement.h"
#include "device/Geometry.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Device {

class WindowFonts;
struct FontFace;

// One line of text laid out for drawing: split into runs of one direction (ICU's bidi algorithm,
// in visual order), one script and one font (the main font, or a fallback for what it lacks), each
// shaped by HarfBuzz, so that Arabic joins and runs right to left among Latin. Pixels, from the
// line's start on its baseline.
struct ShapedLine
{
    struct Glyph
    {
        const FontFace* face = nullptr;
        unsigned index = 0;
        double x = 0;
        double y = 0;
    };
    // What HarfBuzz keeps together (a character, or a ligature of several): its bytes in the text
    // and where it lies on the line.
    using Cluster = Platform::CaretPlacement::Box;

    // rightToLeft: the paragraph's direction (the text may be a piece of a longer line).
    static ShapedLine shape(const WindowFonts& fonts, std::string_view utf8, Font font, bool rightToLeft);
    // What it holds, in bytes.
    std::size_t bytes() const;

    // Where the caret stands before each byte offset and where each character is drawn.
    Platform::CaretPlacement placement() const;

    std::vector<Glyph> glyphs;
    std::vector<Cluster> clusters; // in visual order
    double width = 0;
    std::size_t length = 0;   // of the text, in bytes
    bool rightToLeft = false; // the paragraph's direction
};

} // namespace Device
