#include "device/AccessibilityModule.h"

#include "core/Log.h"
#include "device/DisplayModule.h"
#include "device/LaunchArgumentError.h"
#include "device/SessionBus.h"

#include <cstdlib>
#include <exception>

namespace Device {

namespace {

// The bus's name on the session bus that at-spi's launcher owns while an accessibility bus runs.
constexpr const char* accessibilityBusName = "org.a11y.Bus";

} // namespace

std::unique_ptr<AccessibilityBridge> AccessibilityModule::open(std::optional<bool> requested,
                                                               const Display& display, Scene& scene,
                                                               const std::string& appName)
{
    if (requested == false) {
        return nullptr;
    }
    if (!display.isDesktopWindow()) {
        if (requested) {
            Platform::Log::warning("-SimulatorAccessibility on: the " + display.name() +
                                   " display is no desktop window; nothing is published");
        }
        return nullptr;
    }
    if (!requested && !busIsThere()) {
        return nullptr;
    }
    try {
        auto get = reinterpret_cast<const AccessibilityModuleEntry* (*)()>(DisplayModule::load(
            DisplayModule::path("accessibility"), "tavrel_accessibility_module", "the accessibility module"));
        if (get == nullptr) {
            Platform::Log::warning("accessibility: no accessibility module (" +
                                   DisplayModule::missing("accessibility") + "); nothing is published");
            return nullptr;
        }
        return get()->open(scene, display, appName);
    } catch (const std::exception& error) {
        Platform::Log::warning(std::string("accessibility: ") + error.what() + "; nothing is published");
        return nullptr;
    }
}

bool AccessibilityModule::busIsThere()
{
    const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
    return (address != nullptr && *address != '\0') || SessionBus::hasOwner(accessibilityBusName);
}

} // namespace Device
