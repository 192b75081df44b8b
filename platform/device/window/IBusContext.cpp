/*
 * Finds the ibus-daemon of an X display, opens an input context on it over D-Bus and offers it
 * keys before the app has them. address() names the daemon and open() creates the context and
 * subscribes to its signals; takesKey() then sends a key and waits for the answer. Committed and
 * composed text arrives as signals, which readSignals() drains for both takesKey() and pump().
 * composition_ and taken_ tie what ibus showed to what the app took itself, and gone_ keeps keys
 * from ibus until reopened() finds another address.
 */
#include "device/window/IBusContext.h"

#include "core/Log.h"
#include "core/QuotedText.h"
#include "device/Dbus.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

namespace Device {

namespace {

constexpr const char* service = "org.freedesktop.IBus";
constexpr const char* contextInterface = "org.freedesktop.IBus.InputContext";
// The context shows the composition to the app and hears of focus changes.
constexpr std::uint32_t preeditAndFocus = 1u | 8u;
// Set in the state sent with a key that was released; a press has the same keysym and keycode
// without it.
constexpr std::uint32_t releaseMask = 1u << 30;

// A variable that is set but empty counts as unset, so callers need to test for null alone.
const char* variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// A file that cannot be opened gives an empty string, which addressFile() takes as the sign to try
// the next place.
std::string firstLine(const char* path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The daemon's address file for the display ("host:number.screen"), as ibus names it.
std::string addressFile(const std::string& display)
{
    std::string machine = firstLine("/var/lib/dbus/machine-id");
    if (machine.empty()) {
        machine = firstLine("/etc/machine-id");
    }
    // For ":0.0" the colon is at 0, so the host is "unix" and the number "0"; "pc:10.0" gives "pc"
    // and "10". The dot is searched from the colon on, so dots in a host name do no harm, and
    // without a dot substr simply runs to the end.
    const std::size_t colon = display.rfind(':');
    if (machine.empty() || colon == std::string::npos) {
        return {};
    }
    const std::string host = colon == 0 ? "unix" : display.substr(0, colon);
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    std::string config;
    if (const char* home = variable("XDG_CONFIG_HOME")) {
        config = home;
    } else if (const char* home = variable("HOME")) {
        config = std::string(home) + "/.config";
    } else {
        return {};
    }
    return config + "/ibus/bus/" + machine + "-" + host + "-" + number;
}

// Reads the lines by their prefix and passes over others. A missing or unreadable process id
// leaves pid at 0, and the address is then taken without asking whether the daemon lives. Signal 0
// delivers nothing and just probes: an error other than ESRCH, such as EPERM, still means that the
// process exists.
std::optional<std::string> addressIn(const std::string& path)
{
    std::ifstream file(path);
    std::string line, address;
    long pid = 0;
    while (std::getline(file, line)) {
        if (line.rfind("IBUS_ADDRESS=", 0) == 0) {
            address = line.substr(std::strlen("IBUS_ADDRESS="));
        } else if (line.rfind("IBUS_DAEMON_PID=", 0) == 0) {
            pid = std::strtol(line.c_str() + std::strlen("IBUS_DAEMON_PID="), nullptr, 10);
        }
    }
    // A daemon that has ended leaves its file behind.
    if (address.empty() || (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
        return std::nullopt;
    }
    return address;
}

// The text of an IBusText, the struct (name, attachments, text, attributes) in a variant.
std::optional<std::string> ibusText(const Dbus& dbus, DBusMessageIter& argument)
{
    if (dbus.iterType(&argument) != DBUS_TYPE_VARIANT) {
        return std::nullopt;
    }
    DBusMessageIter variant, fields;
    dbus.iterRecurse(&argument, &variant);
    if (dbus.iterType(&variant) != DBUS_TYPE_STRUCT) {
        return std::nullopt;
    }
    dbus.iterRecurse(&variant, &fields);
    // Two steps pass the name and the attachments; a struct that ends sooner has no text to give.
    for (int field = 0; field < 2; ++field) {
        if (!dbus.iterNext(&fields)) {
            return std::nullopt;
        }
    }
    if (dbus.iterType(&fields) != DBUS_TYPE_STRING) {
        return std::nullopt;
    }
    const char* text = nullptr;
    dbus.iterBasic(&fields, &text);
    // The pointer leads into the message, so the text is copied before the caller releases it.
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// Compared as a whole in readSignals(), so a forwarded key matches when its modifiers and its
// release bit agree too.
struct Key
{
    std::uint32_t keysym, keycode, state;
    bool operator==(const Key&) const = default;
};

// The key as ibus takes it: the keysym at the level the modifiers choose, the evdev keycode.
Key ibusKey(const XKeyEvent& event)
{
    // XLookupString wants an event it may write to, and the caller's is const.
    XKeyEvent copy = event;
    KeySym keysym = NoSymbol;
    char text[32];
    XLookupString(&copy, text, sizeof text, &keysym, nullptr);
    // X keycodes are the evdev ones plus 8: the A key is 38 in X and goes out as 30.
    return {static_cast<std::uint32_t>(keysym), event.keycode - 8,
            event.state | (event.type == KeyRelease ? releaseMask : 0)};
}

} // namespace

std::optional<std::string> IBusContext::address(const char* x11Display)
{
    // Another method named is SDL's to reach (fcitx through D-Bus, an XIM server through Xlib).
    const char* module = variable("SDL_IM_MODULE");
    const char* modifiers = variable("XMODIFIERS");
    // SDL_IM_MODULE outranks XMODIFIERS, which is consulted when the first is unset or empty. An
    // XMODIFIERS without "@im=" names no method and rules nothing out.
    if ((module && std::strcmp(module, "ibus") != 0) ||
        (!module && modifiers && std::strstr(modifiers, "@im=") && !std::strstr(modifiers, "@im=ibus"))) {
        return std::nullopt;
    }
    if (const char* address = variable("IBUS_ADDRESS")) {
        return address;
    }
    const std::string file = x11Display ? addressFile(x11Display) : std::string();
    return file.empty() ? std::nullopt : addressIn(file);
}

// Each step runs if the one before gave something, so a failure anywhere ends in the one check of
// context below. Connecting and waiting for the answer each get patienceMs.
std::unique_ptr<IBusContext> IBusContext::open(const std::string& address)
{
    const Dbus* dbus = Dbus::load();
    DBusConnection* connection = dbus ? dbus->connect(address, patienceMs) : nullptr;
    DBusMessage* create =
        connection ? dbus->newCall(service, "/org/freedesktop/IBus", service, "CreateInputContext") : nullptr;
    const char* client = "TavreliOS";
    if (create != nullptr) {
        dbus->appendArguments(create, DBUS_TYPE_STRING, &client, DBUS_TYPE_INVALID);
    }
    DBusMessage* reply = create ? dbus->answer(connection, create, patienceMs) : nullptr;
    const char* path = nullptr;
    const bool created =
        reply != nullptr && dbus->arguments(reply, nullptr, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID);
    // path points into the reply, so the context must have its own copy before the reply is
    // released.
    auto context = created ? std::make_unique<IBusContext>(*dbus, connection, path, address) : nullptr;
    if (reply != nullptr) {
        dbus->unrefMessage(reply);
    }
    // Without a context nobody else owns the connection, so it is closed here; otherwise the
    // context's destructor does that.
    if (!context) {
        if (connection != nullptr) {
            dbus->closeAndUnref(connection);
        }
        Platform::Log::warning("input method: ibus at " + Platform::QuotedText::excerpt(address) +
                               " gave no input context within " + std::to_string(patienceMs / 1000) +
                               " s; keys go to the app as they are");
        return nullptr;
    }
    // Its signals come to this connection alone, as a bus sends them to the names that ask.
    DBusMessage* match = dbus->busCall("AddMatch");
    const std::string rule = std::string("type='signal',interface='") + contextInterface + "'";
    const char* ruleText = rule.c_str();
    if (match != nullptr) {
        dbus->appendArguments(match, DBUS_TYPE_STRING, &ruleText, DBUS_TYPE_INVALID);
    }
    // send() ignores null, so a message that could not be made needs no branch here.
    context->send(match);
    DBusMessage* capabilities = context->call("SetCapabilities");
    if (capabilities != nullptr) {
        dbus->appendArguments(capabilities, DBUS_TYPE_UINT32, &preeditAndFocus, DBUS_TYPE_INVALID);
    }
    context->send(capabilities);
    return context;
}

IBusContext::HiddenFromSdl::HiddenFromSdl()
{
    // Plain getenv rather than variable(), so that a value set to "" comes back as "" and not as
    // unset. It is copied because setenv may invalidate the pointer.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        bus_ = bus;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// Guards that overlap have to end in reverse order, or an inner one would put back the value that
// the outer one had set.
IBusContext::HiddenFromSdl::~HiddenFromSdl()
{
    if (bus_) {
        setenv("DBUS_SESSION_BUS_ADDRESS", bus_->c_str(), 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

IBusContext::IBusContext(const Dbus& dbus, DBusConnection* connection, std::string path, std::string address)
    : dbus_(dbus), connection_(connection), path_(std::move(path)), address_(std::move(address))
{
}

// send() flushes, so Destroy is written out before the connection closes. In reopened() this runs
// for the old context, whose connection and path were swapped into the temporary object.
IBusContext::~IBusContext()
{
    send("Destroy");
    dbus_.closeAndUnref(connection_);
}

// The caller owns the new message, may get null, and adds any arguments before passing it on.
DBusMessage* IBusContext::call(const char* member) const
{
    return dbus_.newCall(service, path_.c_str(), contextInterface, member);
}

void IBusContext::send(const char* member) const
{
    send(call(member));
}

// Marked as wanting no reply, so no answers pile up in the queue that readSignals() empties.
// Sending merely queues the message; the flush gets it out now, not at the next key.
void IBusContext::send(DBusMessage* message) const
{
    if (message != nullptr) {
        dbus_.setNoReply(message, true);
        dbus_.send(connection_, message, nullptr);
        dbus_.unrefMessage(message);
        dbus_.flush(connection_);
    }
}

bool IBusContext::takesKey(const _XEvent& event, const Sink& sink)
{
    // What came before the key: the connection's end among it.
    readSignals(sink, nullptr);
    if (!gone_ && !dbus_.isConnected(connection_)) {
        lose();
    }
    // While ibus is gone, each key looks for a new address first; if there is none, false leaves
    // the key to the app.
    if (gone_ && !reopened()) {
        return false;
    }
    const Key key = ibusKey(event.xkey);
    DBusMessage* message = call("ProcessKeyEvent");
    if (message != nullptr) {
        dbus_.appendArguments(message, DBUS_TYPE_UINT32, &key.keysym, DBUS_TYPE_UINT32, &key.keycode,
                              DBUS_TYPE_UINT32, &key.state, DBUS_TYPE_INVALID);
    }
    // Everything ibus sent before its answer came before the key's effect.
    DBusMessage* reply = dbus_.answer(connection_, message, patienceMs);
    // Signals that came during the wait are queued by now, so the sink gets their text before the
    // caller learns what becomes of the key.
    const bool handedBack = readSignals(sink, &event);
    dbus_bool_t handled = false;
    if (reply != nullptr) {
        dbus_.arguments(reply, nullptr, DBUS_TYPE_BOOLEAN, &handled, DBUS_TYPE_INVALID);
        dbus_.unrefMessage(reply);
    } else {
        // A hung ibus would hold every key for the whole wait.
        lose();
    }
    // A commit of the composition the app took would have come before this answer.
    taken_.clear();
    // A key can be both handled and handed back: for a space that ends a syllable ibus commits the
    // syllable, forwards the space and answers true. The result is then false, and the app inserts
    // the space after the syllable.
    return handled && !handedBack;
}

// Both callers get here with gone_ false, so one loss is logged once. The connection stays open
// until reopened() or the destructor lets go of it.
void IBusContext::lose()
{
    gone_ = true;
    Platform::Log::warning(std::string("input method: ibus ") +
                           (dbus_.isConnected(connection_)
                                ? "did not answer a key within " + std::to_string(patienceMs / 1000) + " s"
                                : "went away") +
                           "; keys go to the app as they are until it answers at another address");
}

bool IBusContext::reopened()
{
    // A daemon started again (ibus restart) writes a new address into its file.
    const std::optional<std::string> address = IBusContext::address(std::getenv("DISPLAY"));
    if (!address || *address == address_) {
        return false;
    }
    // Stored before the attempt, so that an address that fails is not tried again at the next key,
    // which could cost the full wait each time.
    address_ = *address;
    std::unique_ptr<IBusContext> fresh = open(*address);
    if (!fresh) {
        return false;
    }
    // The old connection goes with the fresh object.
    std::swap(connection_, fresh->connection_);
    std::swap(path_, fresh->path_);
    // Both texts belong to the old context; a leftover taken_ could swallow a real commit from the
    // new one.
    composition_.clear();
    taken_.clear();
    gone_ = false;
    // The new context has not heard of the focus yet, and must before the key that led here is
    // sent.
    focus(true);
    return true;
}

void IBusContext::focus(bool in)
{
    send(in ? "FocusIn" : "FocusOut");
}

// With "한" being composed, taken_ becomes "한" and composition_ empty before Reset goes out; a
// CommitText of "한" in reply is dropped in readSignals(). A second call finds no composition and
// leaves taken_ as it is.
void IBusContext::compositionTaken()
{
    if (!composition_.empty()) {
        taken_ = std::exchange(composition_, {});
        send("Reset");
    }
}

void IBusContext::caretAt(int x, int y, int width, int height)
{
    DBusMessage* message = call("SetCursorLocation");
    const dbus_int32_t box[] = {x, y, width, height};
    if (message != nullptr) {
        dbus_.appendArguments(message, DBUS_TYPE_INT32, &box[0], DBUS_TYPE_INT32, &box[1], DBUS_TYPE_INT32,
                              &box[2], DBUS_TYPE_INT32, &box[3], DBUS_TYPE_INVALID);
    }
    send(message);
}

void IBusContext::pump(const Sink& sink)
{
    // No key is waiting here, so null makes readSignals() pass over forwarded keys.
    readSignals(sink, nullptr);
}

bool IBusContext::readSignals(const Sink& sink, const _XEvent* event)
{
    bool handedBack = false;
    // A timeout of 0 takes in what has already arrived and does not block.
    dbus_.readWrite(connection_, 0);
    while (DBusMessage* message = dbus_.pop(connection_)) {
        DBusMessageIter arguments;
        const bool any = dbus_.iterInit(message, &arguments);
        if (dbus_.isSignal(message, contextInterface, "CommitText") && any) {
            if (const std::optional<std::string> text = ibusText(dbus_, arguments)) {
                if (!taken_.empty() && *text == taken_) {
                    // Cleared at the first match, so the same text committed again, typed anew,
                    // reaches the app.
                    taken_.clear();
                } else {
                    sink(Output::Commit, *text);
                }
            }
        } else if (dbus_.isSignal(message, contextInterface, "UpdatePreeditText") && any) {
            std::optional<std::string> text = ibusText(dbus_, arguments);
            dbus_bool_t visible = true;
            // The two steps pass the text and the cursor position to reach the visible flag; if
            // that is absent, the text counts as visible.
            if (dbus_.iterNext(&arguments) && dbus_.iterNext(&arguments) &&
                dbus_.iterType(&arguments) == DBUS_TYPE_BOOLEAN) {
                dbus_.iterBasic(&arguments, &visible);
            }
            // Hidden or unreadable text becomes "", which tells the sink that the composition has
            // ended.
            composition_ = text && visible ? *text : std::string();
            sink(Output::Composition, composition_);
        } else if (dbus_.isSignal(message, contextInterface, "HidePreeditText")) {
            composition_.clear();
            sink(Output::Composition, composition_);
        } else if (dbus_.isSignal(message, contextInterface, "ForwardKeyEvent") && any && event != nullptr) {
            Key forwarded{};
            std::uint32_t* fields[] = {&forwarded.keysym, &forwarded.keycode, &forwarded.state};
            bool complete = true;
            for (std::uint32_t* field : fields) {
                // Once a field has the wrong type, complete stays false and the rest are not read,
                // so a malformed signal cannot match the key.
                complete = complete && dbus_.iterType(&arguments) == DBUS_TYPE_UINT32;
                if (complete) {
                    dbus_.iterBasic(&arguments, field);
                    dbus_.iterNext(&arguments);
                }
            }
            handedBack = handedBack || (complete && forwarded == ibusKey(event->xkey));
        }
        // pop() hands over a reference, so this must run for messages that matched no branch as
        // well.
        dbus_.unrefMessage(message);
    }
    return handedBack;
}

} // namespace Device
