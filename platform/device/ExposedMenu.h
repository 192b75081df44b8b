#pragma once

#include "device/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Device {

// The edit menu open over the page: its items in order, each with whether it can be chosen now,
// and the one highlighted, if any (keys choose that one).
struct ExposedMenu
{
    struct Item
    {
        std::string title;
        bool enabled = false;
        Rect frame;
    };

    std::vector<Item> items;
    std::optional<std::size_t> highlighted;
    Rect frame;
};

} // namespace Device
