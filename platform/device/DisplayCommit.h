#pragma once

#include "core/RunLoop.h"
#include "device/Display.h"

namespace Device {

// While it lives, the display's changes are committed to its screen each time the main run loop
// has done a turn's work and is about to wait, or to run a script's next step, as the phone's
// display commit runs at the end of a run-loop turn: the one place where any display draws.
class DisplayCommit
{
public:
    explicit DisplayCommit(Display& display);
    ~DisplayCommit();
    DisplayCommit(const DisplayCommit&) = delete;
    DisplayCommit& operator=(const DisplayCommit&) = delete;

private:
    Platform::RunLoop::ObserverId observer_;
};

} // namespace Device
