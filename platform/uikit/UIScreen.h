#pragma once

#include "device/Display.h"
#include "device/Geometry.h"
#include "device/Rotation.h"

namespace UIKit {

// The simulated device's screen, the way it is turned, and the display it is shown on.
class UIScreen
{
public:
    static UIScreen& mainScreen();

    // 375 x 667 points at the origin upright, 667 x 375 turned a quarter: the interface turns with
    // the device, so its top is always the top the person sees.
    Device::Rect bounds() const;
    double scale() const;
    // The device turned a quarter; the key window takes the new bounds and lays itself out again.
    void rotate(Device::Rotation rotation);
    // Upright again, as a device is when the app launches.
    void resetOrientation() { quarterTurns_ = 0; }

    // The simulator's display, unless one was put in its place (tests do).
    Device::Display& display() const;
    void setDisplay(Device::Display* display) { display_ = display; }
    const Device::TextMetrics& textMetrics() const { return display().textMetrics(); }

    // Tells the display that this area of the screen (points) changed.
    void setNeedsDisplay(Device::Rect area) { display().setNeedsDisplay(area); }

private:
    UIScreen() = default;

    Device::Display* display_ = nullptr;
    // Clockwise from upright, 0 to 3.
    int quarterTurns_ = 0;
};

} // namespace UIKit
