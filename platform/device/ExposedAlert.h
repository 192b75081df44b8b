#pragma once

#include "device/Geometry.h"

#include <string>

namespace Device {

// An alert shown or waiting to be shown.
struct ExposedAlert
{
    std::string title;
    std::string message;
    std::string cancel;
    // Where its cancel button is; only meaningful for the alert in front.
    Rect cancelFrame;
    bool shown = false;
};

} // namespace Device
