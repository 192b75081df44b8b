/*
 * Calls libdbus through function pointers looked up at run time, so a system without the library
 * yields a null table instead of a program that cannot start. load fills the table once and the
 * other methods work through it. connect opens a connection, authenticates, sends Hello and
 * records the name the bus gives; answer is the blocking exchange it uses for that, and
 * closeAndUnref ends a connection.
 */
#include "device/Dbus.h"

#include <chrono>
#include <dlfcn.h>
#include <type_traits>

namespace Device {

const Dbus* Dbus::load()
{
    // Runs once, and a failure is kept as well: later calls return null without trying again. The
    // library is not closed after a success, so the pointers stay valid.
    static const Dbus* loaded = []() -> const Dbus* {
        void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        static Dbus dbus;
        bool complete = true;
        const auto bind = [&](auto& call, const char* name) {
            // The type comes from the member, so each member must be declared as the library's
            // function is; dlsym cannot check it. One missing symbol voids the whole table, which
            // lets callers test the table alone and not each pointer.
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            complete = complete && call != nullptr;
        };
        bind(dbus.errorInit, "dbus_error_init");
        bind(dbus.errorFree, "dbus_error_free");
        bind(dbus.open, "dbus_connection_open_private");
        bind(dbus.setExitOnDisconnect, "dbus_connection_set_exit_on_disconnect");
        bind(dbus.close, "dbus_connection_close");
        bind(dbus.unref, "dbus_connection_unref");
        bind(dbus.unixFd, "dbus_connection_get_unix_fd");
        bind(dbus.readWrite, "dbus_connection_read_write");
        bind(dbus.pop, "dbus_connection_pop_message");
        bind(dbus.send, "dbus_connection_send");
        bind(dbus.flush, "dbus_connection_flush");
        bind(dbus.call, "dbus_connection_send_with_reply_and_block");
        bind(dbus.hasOutgoing, "dbus_connection_has_messages_to_send");
        bind(dbus.isConnected, "dbus_connection_get_is_connected");
        bind(dbus.isAuthenticated, "dbus_connection_get_is_authenticated");
        bind(dbus.setUniqueName, "dbus_bus_set_unique_name");
        bind(dbus.newCall, "dbus_message_new_method_call");
        bind(dbus.setAutoStart, "dbus_message_set_auto_start");
        bind(dbus.appendArguments, "dbus_message_append_args");
        bind(dbus.arguments, "dbus_message_get_args");
        bind(dbus.setNoReply, "dbus_message_set_no_reply");
        bind(dbus.isSignal, "dbus_message_is_signal");
        bind(dbus.iterInit, "dbus_message_iter_init");
        bind(dbus.iterNext, "dbus_message_iter_next");
        bind(dbus.iterType, "dbus_message_iter_get_arg_type");
        bind(dbus.iterBasic, "dbus_message_iter_get_basic");
        bind(dbus.iterRecurse, "dbus_message_iter_recurse");
        bind(dbus.unrefMessage, "dbus_message_unref");
        return complete ? &dbus : nullptr;
    }();
    return loaded;
}

DBusMessage* Dbus::busCall(const char* member) const
{
    return newCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", member);
}

DBusMessage* Dbus::answer(DBusConnection* connection, DBusMessage* message, int timeoutMs) const
{
    // Lets a caller pass busCall's result straight in, as it is null when memory runs out.
    if (message == nullptr) {
        return nullptr;
    }
    DBusError error;
    errorInit(&error);
    // An error reply, a timeout and a lost connection all come back as null, and the reason is
    // dropped with the error. The message is used up here, while the reply is the caller's to
    // release.
    DBusMessage* reply = call(connection, message, timeoutMs, &error);
    errorFree(&error);
    unrefMessage(message);
    return reply;
}

void Dbus::closeAndUnref(DBusConnection* connection) const
{
    // libdbus requires a private connection to be closed before its last reference goes.
    close(connection);
    unref(connection);
}

DBusConnection* Dbus::connect(const std::string& address, int timeoutMs) const
{
    DBusError error;
    errorInit(&error);
    DBusConnection* connection = open(address.c_str(), &error);
    errorFree(&error);
    if (connection == nullptr) {
        return nullptr;
    }
    // With this on, libdbus would end the whole process when the bus goes away.
    setExitOnDisconnect(connection, false);
    // The authentication first: the library's blocking calls wait for it without a timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool authenticated = true;
    while (authenticated && !isAuthenticated(connection)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Here `authenticated` means not given up yet: it turns false when the time is spent or
        // the connection is lost. Each round waits only for what is left: of 1000 ms, 400 spent
        // leave at most 600.
        authenticated = left.count() > 0 && readWrite(connection, static_cast<int>(left.count()));
    }
    // A bus expects Hello before any other call. It gets the full timeout anew, so connect may
    // wait up to twice timeoutMs.
    DBusMessage* reply = authenticated ? answer(connection, busCall("Hello"), timeoutMs) : nullptr;
    const char* name = nullptr;
    // The name points into the reply, which is therefore released only after setUniqueName has
    // taken it.
    const bool named = reply != nullptr &&
                       arguments(reply, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) &&
                       setUniqueName(connection, name);
    if (reply != nullptr) {
        unrefMessage(reply);
    }
    if (!named) {
        closeAndUnref(connection);
        return nullptr;
    }
    return connection;
}

} // namespace Device
