#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Device {

// The launch arguments the platform knows, in the iOS style "-Key value"; the rest are ignored.
struct LaunchArguments
{
    std::optional<std::string> locale;  // -AppleLocale ID
    std::optional<std::string> display; // -SimulatorDisplay headless|window|terminal
    std::optional<std::string> script;  // -SimulatorScript FILE ("-" is standard input)
    std::optional<std::string> record;  // -SimulatorRecord FILE
    std::optional<std::string> report;  // -SimulatorReport FILE.xml
    std::optional<bool> accessibility;  // -SimulatorAccessibility on|off
    std::optional<int> clock;           // -SimulatorClock HH:MM, in minutes after midnight
    bool help = false;                  // --help, -h, -help
    bool version = false;               // --version
    std::string programName;            // the first argument's file name, as error lines begin

    // The program name comes first and is skipped. A known key without a value, or with a value
    // that it does not accept, raises LaunchArgumentError naming it.
    static LaunchArguments parse(const std::vector<std::string>& arguments);
    // The file name of the first argument, without its folder; "TavreliOS" when there is none.
    static std::string programNameOf(const std::vector<std::string>& arguments);
    // The text --help prints: the arguments and the keys of each display.
    static std::string usage(const std::string& programName);
    // The line --version prints: the product's name and version.
    static std::string versionLine();
};

} // namespace Device
