#pragma once

#include "device/Display.h"
#include "device/LaunchArguments.h"

#include <memory>

namespace Device {

// Which display the launch arguments get. The one place that knows which displays this build has.
class DisplayChoice
{
public:
    // The display asked for, which must open (LaunchArgumentError otherwise); or, when none was
    // asked for, the window if a graphical display is reachable, else the terminal if standard input
    // and output are terminals and the script is not "-", else headless. Falling back from the
    // window is said in one line on standard error.
    static std::unique_ptr<Display> make(const LaunchArguments& arguments);
};

} // namespace Device
