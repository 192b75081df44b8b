#include "device/SessionBus.h"

#include "core/Log.h"
#include "core/QuotedText.h"
#include "device/DbusProbe.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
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

// The few calls of libdbus the question needs, from the library loaded on demand.
struct Dbus
{
    decltype(&dbus_error_init) errorInit;
    decltype(&dbus_error_free) errorFree;
    decltype(&dbus_connection_open_private) open;
    decltype(&dbus_bus_register) registerOn;
    decltype(&dbus_connection_set_exit_on_disconnect) setExitOnDisconnect;
    decltype(&dbus_bus_name_has_owner) nameHasOwner;
    decltype(&dbus_connection_close) close;
    decltype(&dbus_connection_unref) unref;

    // nullptr when the library or one of its calls is not there.
    static const Dbus* load()
    {
        static const Dbus* loaded = []() -> const Dbus* {
            void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
            if (library == nullptr) {
                return nullptr;
            }
            static Dbus dbus;
            bool complete = true;
            const auto bind = [&](auto& call, const char* name) {
                call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
                complete = complete && call != nullptr;
            };
            bind(dbus.errorInit, "dbus_error_init");
            bind(dbus.errorFree, "dbus_error_free");
            bind(dbus.open, "dbus_connection_open_private");
            bind(dbus.registerOn, "dbus_bus_register");
            bind(dbus.setExitOnDisconnect, "dbus_connection_set_exit_on_disconnect");
            bind(dbus.nameHasOwner, "dbus_bus_name_has_owner");
            bind(dbus.close, "dbus_connection_close");
            bind(dbus.unref, "dbus_connection_unref");
            return complete ? &dbus : nullptr;
        }();
        return loaded;
    }
};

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
    static const bool settled = [] {
        const std::optional<std::string> bus = address();
        if (bus && DbusProbe::ask(*bus) == DbusProbe::Outcome::Fails) {
            Platform::Log::warning("the session bus " + Platform::QuotedText::excerpt(*bus) +
                                   " did not answer as a D-Bus server within " +
                                   std::to_string(DbusProbe::patience.count() / 1000) +
                                   " s; the app goes on without it");
            setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        } else if (!bus) {
            setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        }
        return true;
    }();
    (void)settled;
}

bool SessionBus::hasOwner(const std::string& name)
{
    const std::optional<std::string> bus = address();
    const Dbus* dbus = bus ? Dbus::load() : nullptr;
    if (dbus == nullptr) {
        return false;
    }
    DBusError error;
    dbus->errorInit(&error);
    // A private connection to that address, closed at once: SDL's shared one is none of this
    // question's business.
    DBusConnection* connection = dbus->open(bus->c_str(), &error);
    bool owned = false;
    if (connection != nullptr) {
        dbus->setExitOnDisconnect(connection, false);
        owned = dbus->registerOn(connection, &error) && dbus->nameHasOwner(connection, name.c_str(), &error);
        dbus->close(connection);
        dbus->unref(connection);
    }
    dbus->errorFree(&error);
    return owned;
}

} // namespace Device
