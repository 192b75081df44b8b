#include "device/accessibility/AtkBridge.h"

#include "core/InvalidOperationError.h"
#include "device/accessibility/AtkToolkit.h"

#include <atk-bridge.h>
#include <atspi/atspi.h>

#include <algorithm>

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
    // Readers take their place in the active window from this; later changes the tree tells.
    if (tree_.frame().snapshot().active) {
        g_signal_emit_by_name(tree_.frame().atk(), "activate");
    }
}

AtkBridge::~AtkBridge()
{
    atk_bridge_adaptor_cleanup();
    AtkToolkit::uninstall();
    g_main_context_release(context_);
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
