#include "device/DisplayChoice.h"

#include "core/Log.h"
#include "device/DisplayModule.h"
#include "device/HeadlessDisplay.h"
#include "device/LaunchArgumentError.h"

#include <string>

namespace Device {

namespace {

// A display that this build may lack: its module, or nullptr.
struct Candidate
{
    std::string name;
    const DisplayModuleEntry* module;
};

Candidate windowCandidate()
{
    return {"window", DisplayModule::find("window")};
}

Candidate terminalCandidate()
{
    return {"terminal", DisplayModule::find("terminal")};
}

// A build without the display has no module file either; an installed tree may have lost one.
std::string missing(const Candidate& candidate)
{
    return "no " + candidate.name + " display (its module " + DisplayModule::path(candidate.name).string() +
           " is not there)";
}

std::unique_ptr<Display> openRequested(const std::string& name)
{
    if (name == "headless") {
        return std::make_unique<HeadlessDisplay>();
    }
    Candidate wanted = name == "window" ? windowCandidate() : terminalCandidate();
    if (!wanted.module) {
        throw LaunchArgumentError("-SimulatorDisplay " + name + ": " + missing(wanted) + "; use headless");
    }
    return wanted.module->open();
}

// Opens a default candidate, or says in reason why it could not.
std::unique_ptr<Display> tryOpen(const Candidate& candidate, const std::string& unreachable,
                                 std::string& reason)
{
    if (!candidate.module) {
        reason = missing(candidate);
        return nullptr;
    }
    try {
        if (auto display = candidate.module->openIfReachable()) {
            return display;
        }
        reason = unreachable;
        return nullptr;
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
