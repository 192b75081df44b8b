/*
 * Logs the display server's loss as an error, once per process.
 */
#include "device/window/ServerLoss.h"

#include "core/Log.h"

#include <atomic>

namespace Device {

void ServerLoss::say(const std::string& server)
{
    static std::atomic<bool> said{false};
    // exchange sets the flag and returns its old value atomically, so just one of several racing
    // threads logs.
    if (!said.exchange(true)) {
        Platform::Log::error("window display: " + server + " went away; the app ends (status " +
                             std::to_string(status) + ")");
    }
}

} // namespace Device
