#pragma once

#include <string>

namespace Device {

// A question to the user's D-Bus session bus, through libdbus loaded only when it is asked (the
// window display's SDL has it loaded already): a headless launch never maps it.
class SessionBus
{
public:
    // Whether a session bus is announced: DBUS_SESSION_BUS_ADDRESS (not "disabled:"), or a bus at
    // $XDG_RUNTIME_DIR/bus. Without one nothing is asked, so libdbus cannot start a bus of its own.
    static bool isAnnounced();
    // Whether the name has an owner now (activatable is not enough: nothing is started); false
    // when no bus is announced or it cannot be reached.
    static bool hasOwner(const std::string& name);
};

} // namespace Device
