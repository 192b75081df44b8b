#pragma once

#include "core/ClockFormat.h"

#include <optional>
#include <string>

namespace UIKit {

// The time the status bar shows: the time of day now, as the current locale writes it on a clock
// (ClockFormat), or the time the device fixed (-SimulatorClock), for pictures that do not change
// from run to run.
class StatusBarClock
{
public:
    std::string text() const;

private:
    // Made for the locale it was first asked under, and again should that change.
    mutable const Platform::Locale* locale_ = nullptr;
    mutable std::optional<Platform::ClockFormat> format_;
};

} // namespace UIKit
