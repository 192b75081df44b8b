#pragma once

#include "device/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Device {

// How large text is drawn; layout asks it, the canvas draws with the same numbers.
class TextMetrics
{
public:
    virtual ~TextMetrics() = default;

    // The advance width of UTF-8 text on one line, and the font's line height.
    virtual Size measure(std::string_view utf8, Font font) const = 0;
    virtual double lineHeight(Font font) const = 0;
    // The font family text is drawn in, as a reader names it; empty where none is known.
    virtual std::string fontFamily() const { return {}; }
    // Where the caret stands before each offset (byte offsets on character boundaries, in any
    // order), as x from where drawText starts the line. The default measures each prefix; a
    // display whose text runs both ways, or that draws long texts, answers in one pass.
    // Inline: the display modules have none of the device's code but its headers.
    virtual std::vector<double> caretPositions(std::string_view utf8, const std::vector<std::size_t>& offsets,
                                               Font font) const
    {
        std::vector<double> positions;
        positions.reserve(offsets.size());
        for (std::size_t offset : offsets) {
            positions.push_back(measure(utf8.substr(0, offset), font).width);
        }
        return positions;
    }
    // Where each character between two offsets in a row (character boundaries, ascending) is drawn,
    // left and right, as x like caretPositions: in text that runs both ways a character's two
    // carets may stand apart from it. The default takes the carets, right where nothing is
    // reordered.
    virtual std::vector<std::pair<double, double>>
    characterExtents(std::string_view utf8, const std::vector<std::size_t>& boundaries, Font font) const
    {
        const std::vector<double> carets = caretPositions(utf8, boundaries, font);
        std::vector<std::pair<double, double>> extents;
        for (std::size_t i = 0; i + 1 < carets.size(); ++i) {
            extents.push_back(std::minmax(carets[i], carets[i + 1]));
        }
        return extents;
    }
    // The byte range of the text [start, end) beyond which no caret lies between x0 and x1 (x as
    // caretPositions gives it), so that a view showing a stretch of a long text asks only its
    // carets. The default is the whole text, for metrics that measure any text quickly.
    virtual std::pair<std::size_t, std::size_t> bytesBetween(std::string_view utf8, double, double,
                                                             Font) const
    {
        return {0, utf8.size()};
    }
};

} // namespace Device
