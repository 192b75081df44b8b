#include "device/DisplayChoice.h"

#include "core/Log.h"
#include "device/DisplayModule.h"
#include "device/HeadlessDisplay.h"
#include "device/LaunchArgumentError.h"

#include <functional>
#include <string>

namespace Device {

namespace {

// How a display that this build may lack is had: opened, or why not.
struct Candidate
{
    std::string name;
    // Empty when this build has no such display.
    std::function<std::unique_ptr<Display>()> open;
    std::function<bool()> isReachable;
};

Candidate candidate(const std::string& name)
{
    const DisplayModuleEntry* module = DisplayModule::find(name);
    if (module == nullptr) {
        return {name, {}, {}};
    }
    return {name, module->open, module->isReachable};
}

Candidate windowCandidate() { return candidate("window"); }

Candidate terminalCandidate() { return candidate("terminal"); }

std::unique_ptr<Display> openRequested(const std::string& name)
{
    if (name == "headless") {
        return std::make_unique<HeadlessDisplay>();
    }
    Candidate wanted = name == "window" ? windowCandidate() : terminalCandidate();
    if (!wanted.open) {
        throw LaunchArgumentError("-SimulatorDisplay " + name + ": this build has no " + name +
                                  " display; use headless");
    }
    return wanted.open();
}

// Opens a default candidate, or says in reason why it could not.
std::unique_ptr<Display> tryOpen(const Candidate& candidate, const std::string& unreachable,
                                 std::string& reason)
{
    if (!candidate.open) {
        reason = "no " + candidate.name + " display in this build";
        return nullptr;
    }
    if (!candidate.isReachable()) {
        reason = unreachable;
        return nullptr;
    }
    try {
        return candidate.open();
    } catch (const LaunchArgumentError& error) {
        reason = "the " + candidate.name + " display did not open (" + error.what() + ")";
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
    if (auto window = tryOpen(windowCandidate(), "no graphical display is reachable", windowReason)) {
        return window;
    }
    std::string terminalReason;
    std::unique_ptr<Display> fallback;
    if (arguments.script == "-") {
        terminalReason = "the script comes from standard input";
    } else {
        fallback =
            tryOpen(terminalCandidate(), "standard input and output are not both terminals", terminalReason);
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
