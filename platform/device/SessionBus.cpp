/*
 * Works out from the environment which session bus the process may use, and asks it questions.
 * Both settling the environment for libraries and asking for a string start from address(), so one
 * set of rules decides. Once settling has written "disabled:", address() returns nullopt, and
 * later questions end before Dbus::load() is called.
 */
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

// Unset and empty both come back as null, so callers need one test. The pointer belongs to the
// environment: copy the text before anything calls setenv.
const char* variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

std::optional<std::string> SessionBus::address()
{
    if (const char* address = variable("DBUS_SESSION_BUS_ADDRESS")) {
        // An address may list several entries separated by semicolons, so "autolaunch:" is looked
        // for anywhere: "unix:path=/x;autolaunch:" is refused as a whole. Refusing returns at
        // once, without falling back to the socket in XDG_RUNTIME_DIR.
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
            // The last argument makes setenv replace a value already there, which the silent bus's
            // address needs.
            setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        }
    });
}

std::optional<std::string> SessionBus::askForString(const std::string& name, const std::string& path,
                                                    const std::string& interface, const std::string& method,
                                                    int timeoutMs)
{
    // A private connection: SDL's shared one is none of this question's business.
    const std::optional<std::string> bus = address();
    const Dbus* dbus = bus ? Dbus::load() : nullptr;
    DBusConnection* connection = dbus ? dbus->connect(*bus, timeoutMs) : nullptr;
    if (connection == nullptr) {
        return std::nullopt;
    }
    DBusMessage* call = dbus->newCall(name.c_str(), path.c_str(), interface.c_str(), method.c_str());
    if (call != nullptr) {
        // Without auto-start, the bus answers a name that has no owner with an error at once.
        dbus->setAutoStart(call, false);
    }
    DBusMessage* reply = dbus->answer(connection, call, timeoutMs);
    const char* text = nullptr;
    std::optional<std::string> answer;
    if (reply != nullptr && dbus->arguments(reply, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID) &&
        text != nullptr) {
        // The text lies in the reply's memory, so it is copied before the reply is released below.
        answer = text;
    }
    if (reply != nullptr) {
        dbus->unrefMessage(reply);
    }
    dbus->closeAndUnref(connection);
    return answer;
}

} // namespace Device
