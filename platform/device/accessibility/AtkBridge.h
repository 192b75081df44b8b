#pragma once

#include "core/WaitSource.h"
#include "device/AccessibilityBridge.h"
#include "device/accessibility/AccessibleTree.h"

#include <dbus/dbus.h>
#include <glib.h>

#include <vector>

namespace Device {

// The scene published on AT-SPI through ATK and atk-bridge. atk-bridge talks to the accessibility
// bus from GLib's main context, which this drives from the run loop's waiter: before each sleep
// the tree is brought in step (its changes queue their events) and the context is prepared, its
// descriptors and timeout join the waiter's poll, and after the sleep what came is dispatched.
// No other loop runs and nothing polls on a timer, so an idle app sleeps.
class AtkBridge : public AccessibilityBridge, private Platform::WaitSource
{
public:
    // Joins the accessibility bus; raises InvalidOperationError when there is none to join.
    AtkBridge(Scene& scene, const Display& display, const std::string& appName);
    ~AtkBridge() override;
    AtkBridge(const AtkBridge&) = delete;
    AtkBridge& operator=(const AtkBridge&) = delete;

    Platform::WaitSource& waitSource() override { return *this; }
    bool keyStroke(const KeyStroke& stroke) override;

private:
    void prepare(std::vector<pollfd>& fds, std::size_t first, Clock::time_point& wakeBy) override;
    void dispatch(const std::vector<pollfd>& fds, std::size_t first) override;

    GMainContext* context_;
    // The accessibility bus's connection, which atk-bridge and libatspi share.
    DBusConnection* bus_ = nullptr;
    AccessibleTree tree_;
    std::vector<GPollFD> polled_;
    std::size_t polledCount_ = 0;
    gint priority_ = 0;
};

} // namespace Device
