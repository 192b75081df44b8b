#pragma once

#include "device/Geometry.h"

#include <string_view>

namespace Device {

// How large text is drawn; layout asks it, the canvas draws with the same numbers.
class TextMetrics
{
public:
    virtual ~TextMetrics() = default;

    // The advance width of UTF-8 text on one line, and the font's line height.
    virtual Size measure(std::string_view utf8, Font font) const = 0;
    virtual double lineHeight(Font font) const = 0;
};

} // namespace Device
