#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Device {

// A local stream socket to a server that may never answer: connecting, sending and receiving each
// give up at one deadline, so that asking a bus or a display server whether it is there holds
// nothing longer than that.
class DeadlineSocket
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Connection
    {
        Open,
        // Nothing listens there.
        Absent,
        // A server is there and takes no connection (a full backlog).
        Silent,
    };

    explicit DeadlineSocket(Clock::time_point deadline) : deadline_(deadline) {}
    ~DeadlineSocket();
    DeadlineSocket(const DeadlineSocket&) = delete;
    DeadlineSocket& operator=(const DeadlineSocket&) = delete;

    // To a socket file, or to an abstract name (Linux's, without its leading NUL).
    Connection connectToPath(const std::string& path);
    Connection connectToAbstract(const std::string& name);
    // False when the server closed or the deadline passed first.
    bool send(std::string_view data);
    // Receives until `received` holds at least `size` bytes, or a line ending "\r\n" when `size` is
    // 0; false when the server closed, sent more than a few kilobytes, or the deadline passed first.
    bool receive(std::string& received, std::size_t size = 0);

private:
    Connection connect(const std::string& name, bool abstract);
    bool ready(short events) const;

    Clock::time_point deadline_;
    int fd_ = -1;
};

} // namespace Device
