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
    // Where it is on screen (the alert in front), and whether what is behind it is out of reach
    // for assistive technology while it is shown.
    Rect frame{};
    bool modal = false;
    // Where its title and its message are (the alert in front).
    Rect titleFrame{};
    Rect messageFrame{};
};

} // namespace Device
