#pragma once

#include "device/DeadlineSocket.h"

#include <chrono>
#include <memory>
#include <string>

namespace Device {

// Whether the display server that DISPLAY or WAYLAND_DISPLAY names answers within a time, asked
// before SDL connects: Xlib and libwayland wait without end for a server that accepts and never
// answers. Each is sent its protocol's first request (X11's connection setup, Wayland's sync).
class DisplayProbe
{
public:
    static constexpr std::chrono::milliseconds patience{3000};

    // The connection that answered, for the caller to hold until SDL has connected (a server with
    // no other client starts anew when its last one leaves); nullptr when nothing listens there or
    // it cannot be asked (an X server on another host), which SDL finds out by itself. `silent` is
    // set when a server is there and did not answer.
    static std::unique_ptr<DeadlineSocket> x11(const std::string& display, bool& silent,
                                               std::chrono::milliseconds within = patience);
    static std::unique_ptr<DeadlineSocket> wayland(const std::string& display, bool& silent,
                                                   std::chrono::milliseconds within = patience);
};

} // namespace Device
