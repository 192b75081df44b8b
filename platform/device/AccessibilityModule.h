#pragma once

#include "device/AccessibilityBridge.h"
#include "device/Display.h"

#include <memory>
#include <optional>
#include <string>

namespace Device {

// Whether the scene is published to assistive technology, and the module that does it.
class AccessibilityModule
{
public:
    // The bridge of the scene shown on the display: when `requested` says so (-SimulatorAccessibility),
    // or by default when an accessibility bus is there; only for a display that is a desktop window.
    // nullptr otherwise, and where it cannot be had, said on standard error when it was asked for
    // or the module failed. Nothing is loaded or asked of any bus when the answer is no.
    static std::unique_ptr<AccessibilityBridge> open(std::optional<bool> requested, const Display& display,
                                                     Scene& scene, const std::string& appName);
    // The accessibility bus announced (AT_SPI_BUS_ADDRESS), else the one that a running owner of
    // org.a11y.Bus on the session bus, where one is announced, gives (within DbusProbe::patience).
    // Never starts a bus.
    static std::optional<std::string> busAddress();
    // The accessibility bus that AT_SPI_BUS_ADDRESS names, when it names one; nothing is asked.
    static std::optional<std::string> namedBus();
};

} // namespace Device
