#include "device/DamageRegion.h"

#include <algorithm>

namespace Device {

namespace {

bool meet(const Rect& a, const Rect& b)
{
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

Rect united(const Rect& a, const Rect& b)
{
    const double x = std::min(a.minX(), b.minX());
    const double y = std::min(a.minY(), b.minY());
    return {{x, y}, {std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y}};
}

} // namespace

void DamageRegion::add(Rect area)
{
    // A NaN size compares false here and stays: what it covers is unknown, not nothing.
    if (area.size.width <= 0 || area.size.height <= 0) {
        return;
    }
    // An area that grows may meet others it did not before: merged until it meets none.
    for (auto it = areas_.begin(); it != areas_.end();) {
        if (meet(*it, area)) {
            area = united(*it, area);
            areas_.erase(it);
            it = areas_.begin();
        } else {
            ++it;
        }
    }
    areas_.push_back(area);
    if (areas_.size() > mostAreas) {
        Rect all = areas_.front();
        for (const Rect& each : areas_) {
            all = united(all, each);
        }
        areas_.assign(1, all);
    }
}

} // namespace Device
