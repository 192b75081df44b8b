#pragma once

#include <dbus/dbus.h>

#include <string>

namespace Device {

// The calls of libdbus that this layer makes, from the library loaded the first time one is
// needed (the window display's SDL has it loaded already): a headless launch never maps it. Its
// own connection and registration wait without end for a silent bus; `connect` bounds them.
struct Dbus
{
    decltype(&dbus_error_init) errorInit;
    decltype(&dbus_error_free) errorFree;
    decltype(&dbus_connection_open_private) open;
    decltype(&dbus_connection_set_exit_on_disconnect) setExitOnDisconnect;
    decltype(&dbus_connection_close) close;
    decltype(&dbus_connection_unref) unref;
    decltype(&dbus_connection_get_unix_fd) unixFd;
    decltype(&dbus_connection_read_write) readWrite;
    decltype(&dbus_connection_pop_message) pop;
    decltype(&dbus_connection_send) send;
    decltype(&dbus_connection_flush) flush;
    decltype(&dbus_connection_send_with_reply_and_block) call;
    decltype(&dbus_connection_has_messages_to_send) hasOutgoing;
    decltype(&dbus_connection_get_is_connected) isConnected;
    decltype(&dbus_connection_get_is_authenticated) isAuthenticated;
    decltype(&dbus_bus_set_unique_name) setUniqueName;
    decltype(&dbus_message_new_method_call) newCall;
    decltype(&dbus_message_set_auto_start) setAutoStart;
    decltype(&dbus_message_append_args) appendArguments;
    decltype(&dbus_message_get_args) arguments;
    decltype(&dbus_message_set_no_reply) setNoReply;
    decltype(&dbus_message_is_signal) isSignal;
    decltype(&dbus_message_iter_init) iterInit;
    decltype(&dbus_message_iter_next) iterNext;
    decltype(&dbus_message_iter_get_arg_type) iterType;
    decltype(&dbus_message_iter_get_basic) iterBasic;
    decltype(&dbus_message_iter_recurse) iterRecurse;
    decltype(&dbus_message_unref) unrefMessage;

    // nullptr when the library or one of its calls is not there.
    static const Dbus* load();

    // A private connection to the bus at `address`, authenticated and registered (its Hello), each
    // within `timeoutMs`; nullptr where it cannot be had in time. The caller closes it.
    DBusConnection* connect(const std::string& address, int timeoutMs) const;
    // A call to the bus daemon itself.
    DBusMessage* busCall(const char* member) const;
    // Sends the call and waits for its answer, at most `timeoutMs`; nullptr without one. Takes the
    // call.
    DBusMessage* answer(DBusConnection* connection, DBusMessage* call, int timeoutMs) const;
    void closeAndUnref(DBusConnection* connection) const;
};

} // namespace Device
