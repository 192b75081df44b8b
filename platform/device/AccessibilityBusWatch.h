#pragma once

#include "core/WaitSource.h"

#include <functional>
#include <memory>

struct DBusConnection;
struct DBusMessage;

namespace Device {

// Watches the user's session bus for the accessibility bus without starting anything: whether
// org.a11y.Bus has an owner (at-spi's launcher, which a session bus starts on demand when a screen
// reader asks for it), and org.a11y.Status's IsEnabled and ScreenReaderEnabled as the launcher
// announces them. Each change is told; the connection's messages are read in the run loop's one
// wait. Every call it makes has a timeout: a silent bus is no bus.
class AccessibilityBusWatch : public Platform::WaitSource
{
public:
    // `there`: the accessibility bus has an owner; told again when a reader turns it on.
    using Changed = std::function<void(bool there)>;

    // The watch, or nullptr when no session bus is announced or it does not answer in time.
    static std::unique_ptr<AccessibilityBusWatch> open(Changed changed);
    ~AccessibilityBusWatch() override;
    AccessibilityBusWatch(const AccessibilityBusWatch&) = delete;
    AccessibilityBusWatch& operator=(const AccessibilityBusWatch&) = delete;

    // Whether the accessibility bus has an owner now, as last heard.
    bool isThere() const { return there_; }

    void prepare(std::vector<pollfd>& fds, std::size_t first, Clock::time_point& wakeBy) override;
    void dispatch(const std::vector<pollfd>& fds, std::size_t first) override;

private:
    AccessibilityBusWatch(DBusConnection* connection, Changed changed);
    void heard(DBusMessage* message);

    DBusConnection* connection_;
    Changed changed_;
    bool there_ = false;
};

} // namespace Device
