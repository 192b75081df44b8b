#pragma once

#include <string>

namespace UIKit {

// The time the status bar shows: the time of day now, as the current locale writes it on a clock
// (ClockFormat), or the time the device fixed (-SimulatorClock), for pictures that do not change
// from run to run.
class StatusBarClock
{
public:
    std::string text() const;
};

} // namespace UIKit
