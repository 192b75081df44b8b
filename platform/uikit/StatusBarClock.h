#pragma once

#include "core/Timer.h"

#include <functional>
#include <string>

namespace UIKit {

// The time the status bar shows: the time of day now, as the current locale writes it on a clock
// (ClockFormat), or the time the device fixed (-SimulatorClock), for pictures that do not change
// from run to run.
class StatusBarClock
{
public:
    // Asks for the status bar to be drawn again.
    explicit StatusBarClock(std::function<void()> redraw) : redraw_(std::move(redraw)) {}

    // The text to draw now. Drawing it asks for the next drawing at the start of the next minute,
    // by one timer on the main run loop (none while the time is fixed): an app whose status bar
    // nobody draws has no timer for it, and one that draws it wakes once a minute.
    std::string drawnText();

private:
    std::function<void()> redraw_;
    Platform::Timer tick_;
};

} // namespace UIKit
