#include "device/window/DisplayProbe.h"

#include <cstdlib>
#include <string_view>

namespace Device {

namespace {

using Connection = DeadlineSocket::Connection;

// The connection as the request's answer leaves it: held when the server answered.
std::unique_ptr<DeadlineSocket> asked(std::unique_ptr<DeadlineSocket> socket, std::string_view request,
                                      std::size_t answer, bool& silent)
{
    std::string received;
    if (socket->send(request) && socket->receive(received, answer)) {
        return socket;
    }
    silent = true;
    return nullptr;
}

} // namespace

std::unique_ptr<DeadlineSocket> DisplayProbe::x11(const std::string& display, bool& silent,
                                                  std::chrono::milliseconds within)
{
    silent = false;
    // [host]:number[.screen]; only the local server's socket is asked.
    const std::size_t colon = display.rfind(':');
    const std::string host = colon == std::string::npos ? display : display.substr(0, colon);
    if (colon == std::string::npos || (!host.empty() && host != "unix")) {
        return nullptr;
    }
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return nullptr;
    }
    const std::string socketPath = "/tmp/.X11-unix/X" + number;
    auto socket = std::make_unique<DeadlineSocket>(DeadlineSocket::Clock::now() + within);
    // Xlib tries the abstract name first, then the file.
    Connection connection = socket->connectToAbstract(socketPath);
    if (connection == Connection::Absent) {
        connection = socket->connectToPath(socketPath);
    }
    if (connection != Connection::Open) {
        silent = connection == Connection::Silent;
        return nullptr;
    }
    // Byte order, protocol 11.0, no authorisation: the first byte of any answer (failed, success,
    // authenticate) says the server is there.
    static constexpr char setup[] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return asked(std::move(socket), std::string_view(setup, sizeof setup), 1, silent);
}

std::unique_ptr<DeadlineSocket> DisplayProbe::wayland(const std::string& display, bool& silent,
                                                      std::chrono::milliseconds within)
{
    silent = false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (display.empty() || (display[0] != '/' && (runtime == nullptr || *runtime == '\0'))) {
        return nullptr;
    }
    auto socket = std::make_unique<DeadlineSocket>(DeadlineSocket::Clock::now() + within);
    const Connection connection =
        socket->connectToPath(display[0] == '/' ? display : std::string(runtime) + "/" + display);
    if (connection != Connection::Open) {
        silent = connection == Connection::Silent;
        return nullptr;
    }
    // wl_display.sync (object 1, request 0, 12 bytes) with the new callback 2; the compositor
    // answers with the callback's done event.
    static constexpr char sync[] = {1, 0, 0, 0, 0, 0, 12, 0, 2, 0, 0, 0};
    return asked(std::move(socket), std::string_view(sync, sizeof sync), 8, silent);
}

} // namespace Device
