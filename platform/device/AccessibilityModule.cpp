/*
 * Decides whether the scene is published to assistive technology and opens the bridge from a
 * module loaded at run time. open checks the request and the kind of display first, then finds and
 * probes the bus, and loads the module last. A refusal on the way gives nullptr, so the app runs
 * on without a bridge.
 */
#include "device/AccessibilityModule.h"

#include "core/Log.h"
#include "core/QuotedText.h"
#include "device/DbusProbe.h"
#include "device/DisplayModule.h"
#include "device/LaunchArgumentError.h"
#include "device/SessionBus.h"

#include <cstdlib>
#include <exception>
#include <string>

namespace Device {

namespace {

// The name on the session bus that at-spi's launcher owns while an accessibility bus runs, and the
// interface that gives the bus's address.
constexpr const char* launcherName = "org.a11y.Bus";

} // namespace

std::unique_ptr<AccessibilityBridge> AccessibilityModule::open(std::optional<bool> requested,
                                                               const Display& display, Scene& scene,
                                                               const std::string& appName)
{
    // An empty request does not equal false: it goes on and lets the presence of a bus decide.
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
    // The bus is asked first: at-spi and atk-bridge, which find it again themselves (it may have
    // moved when it comes back), would wait without end for a silent one.
    const std::optional<std::string> bus = busAddress();
    if (bus && DbusProbe::ask(*bus) == DbusProbe::Outcome::Fails) {
        Platform::Log::warning("accessibility: the accessibility bus " + Platform::QuotedText::excerpt(*bus) +
                               " did not answer as a D-Bus server within " +
                               std::to_string(DbusProbe::patience.count() / 1000) +
                               " s; nothing is published");
        return nullptr;
    }
    // An explicit request goes on even with no address found; the module's own open then joins a
    // bus or raises the error caught below.
    if (!bus && !requested) {
        return nullptr;
    }
    try {
        // The cast is unchecked: the exported function must take nothing and return a pointer to
        // the entry.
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

std::optional<std::string> AccessibilityModule::namedBus()
{
    const char* named = std::getenv("AT_SPI_BUS_ADDRESS");
    // A variable set to nothing counts as unset, so busAddress goes on to the session bus.
    return named != nullptr && *named != '\0' ? std::optional<std::string>(named) : std::nullopt;
}

std::optional<std::string> AccessibilityModule::busAddress()
{
    if (std::optional<std::string> named = namedBus()) {
        return named;
    }
    // launcherName is passed twice, as the bus name to ask and as the interface that has
    // GetAddress.
    return SessionBus::askForString(launcherName, "/org/a11y/bus", launcherName, "GetAddress",
                                    static_cast<int>(DbusProbe::patience.count()));
}

} // namespace Device
