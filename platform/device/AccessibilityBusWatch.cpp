/*
 * Holds a connection to the session bus and turns two kinds of signal into calls of one callback:
 * the accessibility bus's name gaining or losing its owner, and its status properties turning
 * true. open connects, subscribes and asks once for the present state. From then on prepare offers
 * the connection's descriptor to the run loop's poll, and dispatch reads what came and passes each
 * message to heard. A watch is made only after Dbus::load has succeeded, which is why the later
 * methods dereference its result unchecked.
 */
#include "device/AccessibilityBusWatch.h"

#include "device/Dbus.h"
#include "device/SessionBus.h"

#include <cstring>
#include <optional>
#include <string>

namespace Device {

namespace {

constexpr const char* busName = "org.a11y.Bus";
// The longest any call waits for the session bus's answer.
constexpr int answerTimeoutMs = 1000;

// Asks the bus to send the signals the rule names, without waiting for its answer.
void addMatch(const Dbus& dbus, DBusConnection* connection, const char* rule)
{
    if (DBusMessage* call = dbus.busCall("AddMatch")) {
        dbus.appendArguments(call, DBUS_TYPE_STRING, &rule, DBUS_TYPE_INVALID);
        // With this flag the bus sends no reply, which dispatch would otherwise have to pop and
        // drop.
        dbus.setNoReply(call, true);
        // Messages leave in the order they were sent, so both rules reach the bus ahead of the
        // NameHasOwner call that follows them.
        dbus.send(connection, call, nullptr);
        dbus.unrefMessage(call);
    }
}

bool hasOwner(const Dbus& dbus, DBusConnection* connection)
{
    DBusMessage* call = dbus.busCall("NameHasOwner");
    if (call != nullptr) {
        dbus.appendArguments(call, DBUS_TYPE_STRING, &busName, DBUS_TYPE_INVALID);
    }
    // answer accepts a null call and releases a real one, so neither needs handling here. A
    // timeout or an error reply gives null and counts as no owner.
    DBusMessage* reply = dbus.answer(connection, call, answerTimeoutMs);
    dbus_bool_t owned = false;
    if (reply != nullptr) {
        if (!dbus.arguments(reply, nullptr, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID)) {
            owned = false;
        }
        dbus.unrefMessage(reply);
    }
    return owned;
}

// Whether a PropertiesChanged of org.a11y.Status turns IsEnabled or ScreenReaderEnabled on.
bool turnsOn(const Dbus& dbus, DBusMessage* message)
{
    DBusMessageIter arguments;
    if (!dbus.iterInit(message, &arguments) || dbus.iterType(&arguments) != DBUS_TYPE_STRING) {
        return false;
    }
    const char* interface = nullptr;
    dbus.iterBasic(&arguments, &interface);
    if (std::strcmp(interface, "org.a11y.Status") != 0 || !dbus.iterNext(&arguments) ||
        dbus.iterType(&arguments) != DBUS_TYPE_ARRAY) {
        return false;
    }
    // The signal's second argument maps property names to variants. An entry of another shape is
    // passed over and the rest still count.
    DBusMessageIter changed;
    dbus.iterRecurse(&arguments, &changed);
    bool on = false;
    for (; dbus.iterType(&changed) == DBUS_TYPE_DICT_ENTRY; dbus.iterNext(&changed)) {
        DBusMessageIter entry, variant;
        dbus.iterRecurse(&changed, &entry);
        const char* property = nullptr;
        dbus.iterBasic(&entry, &property);
        if (!dbus.iterNext(&entry) || dbus.iterType(&entry) != DBUS_TYPE_VARIANT) {
            continue;
        }
        dbus.iterRecurse(&entry, &variant);
        if (dbus.iterType(&variant) != DBUS_TYPE_BOOLEAN) {
            continue;
        }
        dbus_bool_t value = false;
        dbus.iterBasic(&variant, &value);
        const bool named =
            std::strcmp(property, "IsEnabled") == 0 || std::strcmp(property, "ScreenReaderEnabled") == 0;
        // One true value is enough: IsEnabled false with ScreenReaderEnabled true gives true.
        // IsEnabled false alone gives false, so turning off is not told from here.
        on = on || (named && value);
    }
    return on;
}

} // namespace

std::unique_ptr<AccessibilityBusWatch> AccessibilityBusWatch::open(Changed changed)
{
    const std::optional<std::string> address = SessionBus::address();
    const Dbus* dbus = address ? Dbus::load() : nullptr;
    if (dbus == nullptr) {
        return nullptr;
    }
    // The timeout bounds each wait by itself: authentication, Hello and the later NameHasOwner may
    // take 1000 ms each, about three seconds together.
    DBusConnection* connection = dbus->connect(*address, answerTimeoutMs);
    if (connection == nullptr) {
        return nullptr;
    }
    // The rules go before the question, so that no change between them is missed.
    addMatch(*dbus, connection,
             "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
             "member='NameOwnerChanged',arg0='org.a11y.Bus'");
    addMatch(*dbus, connection,
             "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
             "path='/org/a11y/bus',arg0='org.a11y.Status'");
    std::unique_ptr<AccessibilityBusWatch> watch(new AccessibilityBusWatch(connection, std::move(changed)));
    // The first state is only stored, not told through the callback; isThere() gives it.
    watch->there_ = hasOwner(*dbus, connection);
    return watch;
}

AccessibilityBusWatch::AccessibilityBusWatch(DBusConnection* connection, Changed changed)
    : connection_(connection), changed_(std::move(changed))
{
}

AccessibilityBusWatch::~AccessibilityBusWatch()
{
    Dbus::load()->closeAndUnref(connection_);
}

void AccessibilityBusWatch::prepare(std::vector<pollfd>& fds, std::size_t first, Clock::time_point&)
{
    const Dbus& dbus = *Dbus::load();
    int fd = -1;
    if (!dbus.isConnected(connection_) || !dbus.unixFd(connection_, &fd)) {
        fd = -1; // a negative descriptor is skipped by poll
    }
    fds.resize(first);
    // One entry is pushed even when disconnected, as dispatch looks for its own at `first`.
    // POLLOUT is asked for only while something waits to be sent: a socket is nearly always
    // writable, and poll would otherwise return at once each time.
    fds.push_back({fd, static_cast<short>(POLLIN | (dbus.hasOutgoing(connection_) ? POLLOUT : 0)), 0});
}

void AccessibilityBusWatch::dispatch(const std::vector<pollfd>& fds, std::size_t first)
{
    if (first >= fds.size() || fds[first].fd < 0 || fds[first].revents == 0) {
        return;
    }
    const Dbus& dbus = *Dbus::load();
    dbus.readWrite(connection_, 0);
    // Emptied to the end, because messages already read into the library's queue do not make the
    // descriptor readable again.
    while (DBusMessage* message = dbus.pop(connection_)) {
        heard(message);
        dbus.unrefMessage(message);
    }
}

void AccessibilityBusWatch::heard(DBusMessage* message)
{
    const Dbus& dbus = *Dbus::load();
    if (dbus.isSignal(message, "org.freedesktop.DBus", "NameOwnerChanged")) {
        const char *name = nullptr, *before = nullptr, *after = nullptr;
        if (dbus.arguments(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                           DBUS_TYPE_STRING, &after, DBUS_TYPE_INVALID) &&
            std::strcmp(name, busName) == 0) {
            // An empty new owner means that the name was given up: from "" to ":1.7" is there,
            // from ":1.7" to "" is gone.
            there_ = *after != '\0';
            // The callback runs inside dispatch's loop, which goes on using the message and the
            // connection, so it must not destroy the watch.
            changed_(there_);
        }
    } else if (dbus.isSignal(message, "org.freedesktop.DBus.Properties", "PropertiesChanged") && there_ &&
               turnsOn(dbus, message)) {
        changed_(true);
    }
}

} // namespace Device
