// Whether the scene is published to assistive technology: the question asked of the environment
// and the session bus, which never starts a bus, and the answers that load nothing.
#include "device/AccessibilityModule.h"
#include "device/HeadlessDisplay.h"
#include "device/SessionBus.h"
#include "support/RecordingScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What the runtime folder holds where the session bus's socket would be.
enum class RuntimeBus
{
    // The runtime folder has no entry named bus at all.
    None,
    // An ordinary file named bus, which must not pass for a socket: the row that uses it expects
    // no announced bus.
    File,
    Socket,
};

// One row of the table: what the environment and the runtime folder hold, and the two answers
// expected. An empty optional leaves its variable unset, which is not the same as the empty string
// that one row sets.
struct BusCase
{
    const char* what;
    std::optional<std::string> sessionAddress;
    RuntimeBus runtimeBus;
    std::optional<std::string> accessibilityAddress;
    // Expected from SessionBus::isAnnounced(). It does not depend on a bus that answers: the row
    // whose address leads nowhere still expects true.
    bool announced;
    bool accessibility;
};

void setOrUnset(const char* name, const std::optional<std::string>& value)
{
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

// A socket bound there and never listened on: a connection to it is refused at once.
int bindSocket(const std::filesystem::path& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and the copy stops one byte short of the array, so the path ends
    // in a zero byte however long it is.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    return fd;
}

} // namespace

TEST(AccessibilityModule, AsksTheSessionBusOnlyWhereOneIsAnnouncedAndNeverStartsOne)
{
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const std::filesystem::path runtime =
        std::filesystem::temp_directory_path() / ("accessibility-module-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime);
    // Nothing listens there: asking it fails at once.
    const std::string nowhere = "unix:path=" + (runtime / "no-bus").string();
    // The rows show which source decides. With "disabled:" as the session address the bound socket
    // counts for nothing, while with no address at all the same socket is enough for an announced
    // bus.
    const BusCase cases[] = {
        {"nothing announced", std::nullopt, RuntimeBus::None, std::nullopt, false, false},
        {"the bus refused, as the window display refuses it", "disabled:", RuntimeBus::Socket, std::nullopt,
         false, false},
        {"a bus to be started is none", "autolaunch:", RuntimeBus::None, std::nullopt, false, false},
        {"a bus announced that is not there", nowhere, RuntimeBus::None, std::nullopt, true, false},
        {"the socket at its usual place", std::nullopt, RuntimeBus::Socket, std::nullopt, true, false},
        {"a file at that place is no bus", std::nullopt, RuntimeBus::File, std::nullopt, false, false},
        {"an accessibility bus announced itself", "disabled:", RuntimeBus::None, "unix:path=/nowhere", false,
         true},
        {"an empty accessibility address is none", "disabled:", RuntimeBus::None, "", false, false},
    };
    for (const BusCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path bus = runtime / "bus";
        // Closing a Unix socket leaves its file behind, and bind refuses a path that exists, so
        // what the last row left must go first. Removing a path that is not there is no error.
        std::filesystem::remove(bus);
        int fd = -1;
        if (c.runtimeBus == RuntimeBus::File) {
            std::ofstream(bus).put('\n');
        } else if (c.runtimeBus == RuntimeBus::Socket) {
            fd = bindSocket(bus);
        }
        // All three variables are settled anew for each row, so neither the last row nor the
        // user's own session reaches the answers.
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setOrUnset("DBUS_SESSION_BUS_ADDRESS", c.sessionAddress);
        setOrUnset("AT_SPI_BUS_ADDRESS", c.accessibilityAddress);
        EXPECT_EQ(Device::SessionBus::isAnnounced(), c.announced);
        EXPECT_EQ(Device::AccessibilityModule::busAddress().has_value(), c.accessibility);
        if (fd >= 0) {
            close(fd);
        }
    }
    std::filesystem::remove_all(runtime);
}

TEST(AccessibilityModule, OffOrADisplayThatIsNoDesktopWindowPublishesNothing)
{
    // An address is in place, so the lack of one cannot be what explains the null results below.
    setenv("AT_SPI_BUS_ADDRESS", "unix:path=/nowhere", 1);
    TestSupport::RecordingScene scene;
    Device::HeadlessDisplay headless;
    EXPECT_EQ(Device::AccessibilityModule::open(false, headless, scene, "TavreliOS"), nullptr);
    EXPECT_EQ(Device::AccessibilityModule::open(std::nullopt, headless, scene, "TavreliOS"), nullptr);
    // Capture starts after the first two calls, so the message found below can only come from the
    // call that asks for accessibility outright.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Device::AccessibilityModule::open(true, headless, scene, "TavreliOS"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the headless display is no desktop window"),
              std::string::npos);
}
