#pragma once

#include "device/Geometry.h"

#include <cstddef>
#include <vector>

namespace Device {

// The areas of the screen that changed since the last frame, as a few rectangles: each area
// added is merged with those it overlaps or touches, and past a handful they all become one.
class DamageRegion
{
public:
    // Empty areas add nothing.
    void add(Rect area);
    bool empty() const { return areas_.empty(); }
    const std::vector<Rect>& areas() const { return areas_; }
    void clear() { areas_.clear(); }

private:
    static constexpr std::size_t mostAreas = 8;

    std::vector<Rect> areas_;
};

} // namespace Device
