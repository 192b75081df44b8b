#include "device/DisplayChoice.h"

#include "core/Log.h"
#include "device/DisplayModule.h"
#include "device/HeadlessDisplay.h"
#include "device/LaunchArgumentError.h"

#include <string>

namespace Device {

namespace {

// A build without the display has no module file either; an installed tree may have lost one.
std::string missing(const std::string& name)
{
    return "no " + name + " display (its module " + DisplayModule::missing(name) + ")";
}

std::unique_ptr<Display> openRequested(const std::string& name)
{
    if (name == "headless") {
        return std::make_unique<HeadlessDisplay>();
    }
    const DisplayModuleEntry* module = DisplayModule::find(name);
    if (!module) {
        throw LaunchArgumentError("-SimulatorDisplay " + name + ": " + missing(name) + "; use headless");
    }
    return module->open();
}

// Opens a display of the default choice, or says in reason why it could not: a module that does
// not load is a reason to try the next display, as an unreachable one is.
std::unique_ptr<Display> tryOpen(const std::string& name, const std::string& unreachable, std::string& reason)
{
    try {
        const DisplayModuleEntry* module = DisplayModule::find(name);
        if (!module) {
            reason = missing(name);
            return nullptr;
        }
        if (auto display = module->openIfReachable()) {
            return display;
        }
        reason = unreachable;
        return nullptr;
    } catch (const LaunchArgumentError& error) {
        reason = "the " + name + " display did not open (" + error.what() + ")";
        return nullptr;
    }
}

} // namespace

std::unique_ptr<Display> DisplayChoice::make(const LaunchArguments& arguments)
{
    if (arguments.display) {
        return openRequested(*arguments.display);
    }
    std::string windowReason;
    if (auto window = tryOpen("window", "no graphical display is reachable", windowReason)) {
        return window;
    }
    std::string terminalReason;
    std::unique_ptr<Display> fallback;
    if (arguments.script == "-") {
        terminalReason = "the script comes from standard input";
    } else {
        fallback = tryOpen("terminal", "standard input and output are not both terminals", terminalReason);
    }
    if (fallback) {
        Platform::Log::warning("Simulator: " + windowReason + "; using the terminal display");
        return fallback;
    }
    Platform::Log::warning("Simulator: " + windowReason + ", and " + terminalReason +
                           "; using the headless display");
    return std::make_unique<HeadlessDisplay>();
}

} // namespace Device
