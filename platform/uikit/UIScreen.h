#pragma once

#include "device/Display.h"
#include "device/Geometry.h"

namespace UIKit {

// The simulated device's screen, and the display it is shown on.
class UIScreen
{
public:
    static UIScreen& mainScreen();

    // 375 x 667 points at the origin.
    Device::Rect bounds() const;
    double scale() const;

    // The simulator's display, unless one was put in its place (tests do).
    Device::Display& display() const;
    void setDisplay(Device::Display* display) { display_ = display; }
    const Device::TextMetrics& textMetrics() const { return display().textMetrics(); }

    // Tells the display once until the pending redraw happened (didDisplay) or the current run
    // loop work is done.
    void setNeedsDisplay();
    void didDisplay() { displayPending_ = false; }

private:
    UIScreen() = default;

    Device::Display* display_ = nullptr;
    Device::Display* toldDisplay_ = nullptr;
    bool displayPending_ = false;
};

} // namespace UIKit
