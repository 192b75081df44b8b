/*
 * Checks how Device::IBusContext::address finds the bus address for a display, using files written
 * to a temporary folder in place of a real daemon's. The machine id comes first, because it is
 * part of those files' names. Each case then starts from cleared variables, sets its own and
 * compares the result, where an empty optional means that no address is found. A last check moves
 * the same files to the place used when only HOME is set.
 */
#include "device/window/IBusContext.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The variables the address depends on, set for one case and put back after.
class Environment
{
public:
    Environment()
    {
        // A variable that was not set is not saved, so it ends up unset again afterwards. The
        // value is copied before unsetenv, which may invalidate the pointer getenv gave.
        for (const char* name : names) {
            if (const char* value = std::getenv(name)) {
                saved_.push_back({name, value});
            }
            unsetenv(name);
        }
    }
    ~Environment()
    {
        // Clearing comes first: a variable that a case set but that was absent before has no saved
        // value to overwrite it.
        for (const char* name : names) {
            unsetenv(name);
        }
        for (const auto& [name, value] : saved_) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    static constexpr const char* names[] = {"IBUS_ADDRESS", "SDL_IM_MODULE", "XMODIFIERS", "XDG_CONFIG_HOME",
                                            "HOME"};

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

std::string machineId()
{
    // The first file with a non-empty first line wins; the result is empty when neither has one.
    for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        std::ifstream file(path);
        std::string line;
        if (std::getline(file, line) && !line.empty()) {
            return line;
        }
    }
    return {};
}

} // namespace

TEST(IBusContext, TheAddressComesFromTheVariableOrTheDaemonsFileForTheDisplayUnlessAnotherMethodIsNamed)
{
    TestSupport::TempFolder folder("ibus-address-test");
    const std::string machine = machineId();
    if (machine.empty()) {
        GTEST_SKIP() << "no machine id, which names the daemon's file";
    }
    const std::filesystem::path bus = folder.path() / "config" / "ibus" / "bus";
    std::filesystem::create_directories(bus);
    // The name goes into the address too, so a result shows which file was read: "unix-7" gives
    // unix:abstract=/tmp/ibus-unix-7. The temporary stream closes at the end of the statement, so
    // the file is complete before it is read.
    const auto write = [&](const std::string& name, const std::string& pid) {
        std::ofstream(bus / (machine + "-" + name))
            << "# written by ibus-daemon\nIBUS_ADDRESS=unix:abstract=/tmp/ibus-" << name
            << "\nIBUS_DAEMON_PID=" << pid << "\n";
    };
    // The test's own process id stands for a daemon that is still running.
    write("unix-7", std::to_string(getpid()));
    write("remote-8", std::to_string(getpid()));
    // A daemon long gone: no process has a number that large.
    write("unix-9", "2147483646");

    const struct
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> variables;
        const char* display;
        std::optional<std::string> address;
    } cases[] = {
        {"the variable wins over the file",
         {{"IBUS_ADDRESS", "unix:path=/run/ibus"}},
         ":7",
         "unix:path=/run/ibus"},
        {"the file of the display, its screen left out", {}, ":7.0", "unix:abstract=/tmp/ibus-unix-7"},
        {"a display on another host", {}, "remote:8", "unix:abstract=/tmp/ibus-remote-8"},
        {"no file for the display", {}, ":3", std::nullopt},
        {"the file of a daemon that has ended", {}, ":9", std::nullopt},
        {"no display and no variable", {}, nullptr, std::nullopt},
        {"SDL_IM_MODULE naming ibus", {{"SDL_IM_MODULE", "ibus"}}, ":7", "unix:abstract=/tmp/ibus-unix-7"},
        {"SDL_IM_MODULE naming another",
         {{"SDL_IM_MODULE", "fcitx"}, {"IBUS_ADDRESS", "unix:path=/run/ibus"}},
         ":7",
         std::nullopt},
        {"XMODIFIERS naming ibus", {{"XMODIFIERS", "@im=ibus"}}, ":7", "unix:abstract=/tmp/ibus-unix-7"},
        {"XMODIFIERS naming an XIM server", {{"XMODIFIERS", "@im=kinput2"}}, ":7", std::nullopt},
        {"SDL_IM_MODULE over XMODIFIERS",
         {{"SDL_IM_MODULE", "ibus"}, {"XMODIFIERS", "@im=fcitx"}},
         ":7",
         "unix:abstract=/tmp/ibus-unix-7"},
    };
    for (const auto& c : cases) {
        // Made anew in each round, before any setenv: its constructor would clear whatever was set
        // earlier.
        Environment environment;
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        for (const auto& [name, value] : c.variables) {
            setenv(name, value, 1);
        }
        EXPECT_EQ(Device::IBusContext::address(c.display), c.address) << c.what;
    }
    // XDG_CONFIG_HOME stays unset from here on, and the rename leaves the files only under
    // .config.
    Environment environment;
    setenv("HOME", folder.path().c_str(), 1);
    std::filesystem::rename(folder.path() / "config", folder.path() / ".config");
    EXPECT_EQ(Device::IBusContext::address(":7"), "unix:abstract=/tmp/ibus-unix-7")
        << "without XDG_CONFIG_HOME, the file is under ~/.config";
}
