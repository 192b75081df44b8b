#pragma once

#include "device/Scene.h"
#include "device/terminal/CellMapping.h"

namespace Device {

// Whether the scene, laid out for a terminal's cells, can be read there: every control and the
// alert in front lie on the screen, each wide enough for its text. Laid out with a row per line
// (TerminalTextMetrics), views that lie on the screen never share a row.
class ScreenFit
{
public:
    static bool holds(Scene& scene, const CellMapping& mapping);
};

} // namespace Device
