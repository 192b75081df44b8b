#include "device/SessionBus.h"

#include "core/Log.h"
#include "core/QuotedText.h"
#include "device/Dbus.h"
#include "device/DbusProbe.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Device {

namespace {

const char* variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

std::optional<std::string> SessionBus::address()
{
    if (const char* address = variable("DBUS_SESSION_BUS_ADDRESS")) {
        if (std::strcmp(address, "disabled:") == 0 || std::strstr(address, "autolaunch:") != nullptr) {
            return std::nullopt;
        }
        return address;
    }
    const char* runtime = variable("XDG_RUNTIME_DIR");
    if (runtime == nullptr) {
        return std::nullopt;
    }
    // As libdbus takes it: a socket of the user's, nothing else.
    const std::string socket = std::string(runtime) + "/bus";
    struct stat status
    {
    };
    if (stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != getuid()) {
        return std::nullopt;
    }
    return "unix:path=" + socket;
}

void SessionBus::settleForLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const std::optional<std::string> bus = address();
        const bool silent = bus && DbusProbe::ask(*bus) == DbusProbe::Outcome::Fails;
        if (silent) {
            Platform::Log::warning("the session bus " + Platform::QuotedText::excerpt(*bus) +
                                   " did not answer as a D-Bus server within " +
                                   std::to_string(DbusProbe::patience.count() / 1000) +
                                   " s; the app goes on without it");
        }
        if (!bus || silent) {
            setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        }
    });
}

namespace {

// Runs `ask` on a private connection to the session bus, registered: SDL's shared one is none of
// these questions' business. `fallback` where there is no bus to ask.
template <typename Answer, typename Ask> Answer onPrivateConnection(Answer fallback, Ask ask)
{
    const std::optional<std::string> bus = SessionBus::address();
    const Dbus* dbus = bus ? Dbus::load() : nullptr;
    if (dbus == nullptr) {
        return fallback;
    }
    DBusError error;
    dbus->errorInit(&error);
    DBusConnection* connection = dbus->open(bus->c_str(), &error);
    Answer answer = fallback;
    if (connection != nullptr) {
        dbus->setExitOnDisconnect(connection, false);
        if (dbus->registerOn(connection, &error)) {
            answer = ask(*dbus, connection, error);
        }
        dbus->close(connection);
        dbus->unref(connection);
    }
    dbus->errorFree(&error);
    return answer;
}

} // namespace

std::optional<std::string> SessionBus::askForString(const std::string& name, const std::string& path,
                                                    const std::string& interface, const std::string& method,
                                                    int timeoutMs)
{
    return onPrivateConnection(
        std::optional<std::string>(),
        [&](const Dbus& dbus, DBusConnection* connection, DBusError& error) -> std::optional<std::string> {
            DBusMessage* call = dbus.newCall(name.c_str(), path.c_str(), interface.c_str(), method.c_str());
            if (call == nullptr) {
                return std::nullopt;
            }
            // Without auto-start, the bus answers a name that has no owner with an error at once.
            dbus.setAutoStart(call, false);
            DBusMessage* reply = dbus.call(connection, call, timeoutMs, &error);
            dbus.unrefMessage(call);
            if (reply == nullptr) {
                return std::nullopt;
            }
            const char* text = nullptr;
            std::optional<std::string> answer;
            if (dbus.arguments(reply, &error, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID) &&
                text != nullptr) {
                answer = text;
            }
            dbus.unrefMessage(reply);
            return answer;
        });
}

} // namespace Device
