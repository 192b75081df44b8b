#pragma once

#include "device/ExposedView.h"

#include <cstddef>
#include <string>

namespace Device {

// A view as a script names it: kind and index in depth-first order, e.g. label[0].
struct ViewReference
{
    ViewKind kind = ViewKind::Other;
    std::size_t index = 0;

    // "label[0]".
    std::string name() const;
    // Labels, entries, sliders and buttons are counted; other views are only looked through.
    static bool isCounted(ViewKind kind);
    // "label", "entry", "slider", "button"; "view" for the kinds that are not counted.
    static std::string kindName(ViewKind kind);
};

} // namespace Device
