#pragma once

#include "device/Geometry.h"

#include <algorithm>

namespace Forms {

// Space around the inside of a layout or page, per edge.
struct Thickness
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double Horizontal() const { return left + right; }
    double Vertical() const { return top + bottom; }
    // `rect` with this space taken off its edges (never below zero size).
    Device::Rect Inset(Device::Rect rect) const
    {
        return {
            {rect.origin.x + left, rect.origin.y + top},
            {std::max(0.0, rect.size.width - Horizontal()), std::max(0.0, rect.size.height - Vertical())}};
    }
    friend bool operator==(const Thickness&, const Thickness&) = default;
};

} // namespace Forms
