#pragma once

#include <optional>
#include <string>

namespace Device {

// The user's D-Bus session bus where one is announced, and a question to it through libdbus,
// loaded only when it is asked (the window display's SDL has it loaded already): a headless launch
// never maps it. Nothing here ever starts a bus: libdbus's own search, which ends in starting one
// of its own (autolaunch), is never used.
class SessionBus
{
public:
    // DBUS_SESSION_BUS_ADDRESS, unless it is empty, "disabled:" or asks for a bus to be started
    // ("autolaunch:"); else the socket at $XDG_RUNTIME_DIR/bus when it is one and the user's;
    // nullopt otherwise.
    static std::optional<std::string> address();
    static bool isAnnounced() { return address().has_value(); }
    // Before a library joins the session bus (SDL does, for input methods and the screensaver):
    // where none is announced, or the one announced does not answer within DbusProbe::patience
    // (said in one line), DBUS_SESSION_BUS_ADDRESS becomes "disabled:", so that the library
    // neither starts a bus of its own (which would outlive the app) nor waits for a silent one.
    // Asks once per process.
    static void settleForLibraries();
    // What a method that answers with one string answers, asked of a name that has an owner now,
    // without starting one, within `timeoutMs`; nullopt when it has no owner, fails, or does not
    // answer in time.
    static std::optional<std::string> askForString(const std::string& name, const std::string& path,
                                                   const std::string& interface, const std::string& method,
                                                   int timeoutMs);
};

} // namespace Device
