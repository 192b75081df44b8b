#include "device/accessibility/AtkBridge.h"

#include "core/InvalidOperationError.h"
#include "device/accessibility/AtkToolkit.h"

#include <atk-bridge.h>
#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <algorithm>
#include <string>

namespace Device {

namespace {

// GLib's main context, owned by the run loop's thread for as long as the bridge is there.
GMainContext* acquiredContext()
{
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context)) {
        throw Platform::InvalidOperationError("GLib's main context is owned by another thread");
    }
    return context;
}

// atk-bridge's Text adaptor asserts on a granularity that AT-SPI does not have, which would end the
// app at any client's word: such a call is answered here, on the bridge's own connection, before
// the adaptor sees it.
DBusHandlerResult refuseUnknownGranularity(DBusConnection* connection, DBusMessage* message, void*)
{
    if (!dbus_message_is_method_call(message, "org.a11y.atspi.Text", "GetStringAtOffset")) {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    DBusMessageIter arguments;
    dbus_int64_t granularity = -1;
    if (dbus_message_iter_init(message, &arguments) && dbus_message_iter_next(&arguments)) {
        const int type = dbus_message_iter_get_arg_type(&arguments);
        if (type == DBUS_TYPE_UINT32) {
            dbus_uint32_t value = 0;
            dbus_message_iter_get_basic(&arguments, &value);
            granularity = value;
        } else if (type == DBUS_TYPE_INT32) {
            dbus_int32_t value = 0;
            dbus_message_iter_get_basic(&arguments, &value);
            granularity = value;
        }
    }
    if (granularity >= ATK_TEXT_GRANULARITY_CHAR && granularity <= ATK_TEXT_GRANULARITY_PARAGRAPH) {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    const std::string why =
        "GetStringAtOffset: the granularity is none of CHAR, WORD, SENTENCE, LINE and PARAGRAPH";
    DBusMessage* error = dbus_message_new_error(message, DBUS_ERROR_INVALID_ARGS, why.c_str());
    if (error != nullptr) {
        dbus_connection_send(connection, error, nullptr);
        dbus_message_unref(error);
    }
    return DBUS_HANDLER_RESULT_HANDLED;
}

} // namespace

AtkBridge::AtkBridge(Scene& scene, const Display& display, const std::string& appName)
    : context_(acquiredContext()), tree_(scene, display, appName)
{
    // The bus as atk-bridge finds it (AT_SPI_BUS_ADDRESS, the X root window's AT_SPI_BUS, the
    // session bus's org.a11y.Bus), asked first: atk-bridge's own start leaks what it made when it
    // finds none.
    if (atspi_get_a11y_bus() == nullptr) {
        g_main_context_release(context_);
        throw Platform::InvalidOperationError("no accessibility bus could be joined");
    }
    AtkToolkit::install(tree_.application().atk());
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        AtkToolkit::uninstall();
        g_main_context_release(context_);
        throw Platform::InvalidOperationError("the accessibility bus refused the app");
    }
    bus_ = atspi_get_a11y_bus();
    if (bus_ == nullptr || !dbus_connection_add_filter(bus_, refuseUnknownGranularity, nullptr, nullptr)) {
        atk_bridge_adaptor_cleanup();
        AtkToolkit::uninstall();
        g_main_context_release(context_);
        throw Platform::InvalidOperationError("the accessibility bus's connection takes no filter");
    }
    dbus_connection_ref(bus_);
    // Readers take their place in the active window from this; later changes the tree tells.
    if (tree_.frame().snapshot().active) {
        g_signal_emit_by_name(tree_.frame().atk(), "activate");
    }
}

AtkBridge::~AtkBridge()
{
    dbus_connection_remove_filter(bus_, refuseUnknownGranularity, nullptr);
    dbus_connection_unref(bus_);
    atk_bridge_adaptor_cleanup();
    AtkToolkit::uninstall();
    g_main_context_release(context_);
}

bool AtkBridge::keyStroke(const KeyStroke& stroke)
{
    // The tree first, so that a reader that answers the key reads what the app shows now.
    tree_.sync();
    std::string text = stroke.text;
    AtkKeyEventStruct event{};
    event.type = stroke.pressed ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = stroke.modifiers;
    event.keyval = stroke.keysym;
    event.length = static_cast<gint>(text.size());
    event.string = text.data();
    event.keycode = static_cast<guint16>(stroke.keycode);
    event.timestamp = stroke.time;
    return AtkToolkit::keyStroke(event);
}

void AtkBridge::prepare(std::vector<pollfd>& fds, std::size_t first, Clock::time_point& wakeBy)
{
    tree_.sync();
    if (g_main_context_prepare(context_, &priority_)) {
        wakeBy = Clock::now();
    }
    gint timeout = -1;
    polled_.resize(std::max<std::size_t>(polled_.size(), 8));
    gint needed = 0;
    while ((needed = g_main_context_query(context_, priority_, &timeout, polled_.data(),
                                          static_cast<gint>(polled_.size()))) >
           static_cast<gint>(polled_.size())) {
        polled_.resize(static_cast<std::size_t>(needed));
    }
    polledCount_ = static_cast<std::size_t>(needed);
    fds.resize(first);
    for (std::size_t i = 0; i < polledCount_; ++i) {
        fds.push_back({polled_[i].fd, static_cast<short>(polled_[i].events), 0});
    }
    if (timeout >= 0) {
        wakeBy = std::min(wakeBy, Clock::now() + std::chrono::milliseconds(timeout));
    }
}

void AtkBridge::dispatch(const std::vector<pollfd>& fds, std::size_t first)
{
    for (std::size_t i = 0; i < polledCount_; ++i) {
        polled_[i].revents = static_cast<gushort>(fds[first + i].revents);
    }
    if (g_main_context_check(context_, priority_, polled_.data(), static_cast<gint>(polledCount_))) {
        g_main_context_dispatch(context_);
    }
}

} // namespace Device
