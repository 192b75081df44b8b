#pragma once

#include <string>

namespace Device {

// The window's display server going away under the app, X server and Wayland compositor alike:
// the status the app then ends with, and the one line that says so.
class ServerLoss
{
public:
    static constexpr int status = 3;

    // Says on standard error that the server went away, in one line however often it is found.
    // `server` names it as a sentence would: `the X server ":1"`.
    static void say(const std::string& server);
};

} // namespace Device
