#include "device/DeadlineSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Device {

DeadlineSocket::~DeadlineSocket()
{
    if (fd_ >= 0) {
        close(fd_);
    }
}

DeadlineSocket::Connection DeadlineSocket::connectToPath(const std::string& path)
{
    return connect(path, false);
}

DeadlineSocket::Connection DeadlineSocket::connectToAbstract(const std::string& name)
{
    return connect(name, true);
}

DeadlineSocket::Connection DeadlineSocket::connect(const std::string& name, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0; // an abstract name begins with a NUL
    if (name.empty() || name.size() + offset >= sizeof address.sun_path) {
        return Connection::Absent;
    }
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) {
        return Connection::Absent;
    }
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        // A full backlog (a server that never accepts) says EAGAIN.
        const int reason = errno;
        close(fd_);
        fd_ = -1;
        return reason == EAGAIN || reason == EINPROGRESS ? Connection::Silent : Connection::Absent;
    }
    return Connection::Open;
}

bool DeadlineSocket::ready(short events) const
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        pollfd polled{fd_, events, 0};
        const int n = poll(&polled, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (n > 0) {
            return true;
        }
        if (n == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool DeadlineSocket::send(std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
        } else if ((n < 0 && errno != EAGAIN && errno != EINTR) || !ready(POLLOUT)) {
            return false;
        }
    }
    return true;
}

bool DeadlineSocket::receive(std::string& received, std::size_t size)
{
    // A server that talks without end is not answering the question either.
    constexpr std::size_t limit = 4096;
    const auto enough = [&] {
        return size > 0 ? received.size() >= size : received.find("\r\n") != std::string::npos;
    };
    while (!enough()) {
        if (received.size() >= limit || !ready(POLLIN)) {
            return false;
        }
        char buffer[512];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            return false;
        }
        received.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    return true;
}

} // namespace Device
