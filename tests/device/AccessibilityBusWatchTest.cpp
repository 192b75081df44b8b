// The watch of the session bus for the accessibility bus: no watch where no bus answers, whatever
// is at the announced address (nothing, a socket that never answers, one that answers garbage, one
// that hangs up), each in bounded time: a silent bus is no bus.
#include "device/AccessibilityBusWatch.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// What answers at the socket.
enum class Answer
{
    Nothing, // connections are taken and never read or written
    Garbage, // whatever is sent, bytes that are no D-Bus
    HangUp,  // each connection is closed at once
};

// A listening socket and a thread that answers its connections so, until it goes.
class FakeBus
{
public:
    FakeBus(const std::string& path, Answer answer) : answer_(answer)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        EXPECT_EQ(listen(fd_, 8), 0);
        if (answer_ != Answer::Nothing) {
            thread_ = std::thread([this] { serve(); });
        }
    }
    ~FakeBus()
    {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    FakeBus(const FakeBus&) = delete;
    FakeBus& operator=(const FakeBus&) = delete;

private:
    void serve()
    {
        for (int client; (client = accept(fd_, nullptr, nullptr)) >= 0;) {
            if (answer_ == Answer::Garbage) {
                char buffer[256];
                for (ssize_t got; (got = read(client, buffer, sizeof buffer)) > 0;) {
                    static const char junk[] = "REJECTED\r\n\x01\x02garbage\xff\r\nOK nothing\r\n";
                    // The app may hang up first: a broken pipe is the end of the answer, not a signal.
                    if (send(client, junk, sizeof junk - 1, MSG_NOSIGNAL) < 0) {
                        break;
                    }
                }
            }
            close(client);
        }
    }

    int fd_ = -1;
    Answer answer_;
    std::thread thread_;
};

class SessionAddress
{
public:
    explicit SessionAddress(const std::optional<std::string>& address)
    {
        if (const char* was = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            before_ = was;
        }
        address ? setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1)
                : unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~SessionAddress()
    {
        before_ ? setenv("DBUS_SESSION_BUS_ADDRESS", before_->c_str(), 1)
                : unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    SessionAddress(const SessionAddress&) = delete;
    SessionAddress& operator=(const SessionAddress&) = delete;

private:
    std::optional<std::string> before_;
};

} // namespace

TEST(AccessibilityBusWatch, NoBusThatAnswersIsNoWatch)
{
    TestSupport::TempFolder folder("bus-watch-test");
    const std::string socket = (folder.path() / "bus").string();
    struct Case
    {
        const char* what;
        std::optional<Answer> answer;
    };
    const Case cases[] = {
        {"nothing at the address", std::nullopt},
        {"a bus that never answers", Answer::Nothing},
        {"a bus that answers garbage", Answer::Garbage},
        {"a bus that hangs up", Answer::HangUp},
    };
    for (const Case& c : cases) {
        std::optional<FakeBus> bus;
        if (c.answer) {
            bus.emplace(socket, *c.answer);
        }
        SessionAddress address("unix:path=" + socket);
        int told = 0;
        EXPECT_EQ(Device::AccessibilityBusWatch::open([&](bool) { ++told; }), nullptr) << c.what;
        EXPECT_EQ(told, 0) << c.what;
        bus.reset();
        unlink(socket.c_str());
    }
}

TEST(AccessibilityBusWatch, NothingIsWatchedWithoutASessionBus)
{
    TestSupport::TempFolder runtime("bus-watch-runtime");
    const char* was = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> before = was ? std::optional<std::string>(was) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    {
        SessionAddress none(std::nullopt);
        EXPECT_EQ(Device::AccessibilityBusWatch::open([](bool) {}), nullptr);
    }
    {
        SessionAddress refused("disabled:");
        EXPECT_EQ(Device::AccessibilityBusWatch::open([](bool) {}), nullptr);
    }
    before ? setenv("XDG_RUNTIME_DIR", before->c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
}
