#pragma once

#include "device/window/InputMethod.h"

#include <memory>
#include <optional>
#include <string>

struct DBusConnection;
struct DBusMessage;

namespace Device {

struct Dbus;

// One input context of ibus-daemon, over its own D-Bus connection. SDL's client of it drops every
// key that ibus hands back to be applied after a commit (its ForwardKeyEvent, which ibus-hangul
// sends for the space or period that ends a syllable) and reads IBUS_ADDRESS as a file name, so
// the window speaks to ibus itself and keeps SDL from it (HiddenFromSdl).
class IBusContext : public InputMethod
{
public:
    // How long ibus may take over one key before the key, and every key after it until ibus
    // answers at another address, goes to the app as it is.
    static constexpr int patienceMs = 5000;

    // The address of the ibus-daemon that serves the X display: IBUS_ADDRESS, else the one in the
    // daemon's address file for the display (under $XDG_CONFIG_HOME/ibus/bus). nullopt when none
    // is named, or when SDL_IM_MODULE or XMODIFIERS name another input method.
    static std::optional<std::string> address(const char* x11Display);
    // An input context of the daemon at the address; nullptr (said in one line) where it does not
    // answer.
    static std::unique_ptr<IBusContext> open(const std::string& address);

    // While one lives, libraries do not see the session bus, through which SDL would start a client
    // of its own (through ibus's portal); what DBUS_SESSION_BUS_ADDRESS was comes back after.
    class HiddenFromSdl
    {
    public:
        HiddenFromSdl();
        ~HiddenFromSdl();
        HiddenFromSdl(const HiddenFromSdl&) = delete;
        HiddenFromSdl& operator=(const HiddenFromSdl&) = delete;

    private:
        std::optional<std::string> bus_;
    };

    IBusContext(const Dbus& dbus, DBusConnection* connection, std::string path, std::string address);
    ~IBusContext() override;
    IBusContext(const IBusContext&) = delete;
    IBusContext& operator=(const IBusContext&) = delete;

    bool takesKey(const _XEvent& key, const Sink& sink) override;
    void focus(bool in) override;
    void compositionTaken() override;
    void caretAt(int x, int y, int width, int height) override;
    void pump(const Sink& sink) override;

private:
    // A call to the input context, answered or not.
    DBusMessage* call(const char* member) const;
    void send(const char* member) const;
    // Sends the message (taken), wanting no answer.
    void send(DBusMessage* message) const;
    // ibus left a key unanswered or went away, said in one line.
    void lose();
    // After ibus went: whether a daemon now answers at a new address, which this context then uses.
    bool reopened();
    // The signals that have come, in order; returns whether one of them handed back the key.
    bool readSignals(const Sink& sink, const _XEvent* key);

    const Dbus& dbus_;
    DBusConnection* connection_;
    std::string path_;
    std::string address_;
    // The composition as ibus last showed it.
    std::string composition_;
    // What a commit that only repeats the composition the app took looks like, until ibus has
    // answered a key after it.
    std::string taken_;
    // ibus left a key unanswered (hung, or gone): it has no more keys, until a daemon answers at
    // another address.
    bool gone_ = false;
};

} // namespace Device
