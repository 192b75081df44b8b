#include "device/DbusProbe.h"

#include "device/DeadlineSocket.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace Device {

namespace {

using Clock = DeadlineSocket::Clock;

int hexDigit(char c)
{
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// The value of `key` in an entry "transport:key=value,key=value", its %XX escapes undone.
std::optional<std::string> valueOf(std::string_view entry, std::string_view key)
{
    std::string_view pairs = entry.substr(entry.find(':') + 1);
    while (!pairs.empty()) {
        const std::string_view pair = pairs.substr(0, pairs.find(','));
        pairs.remove_prefix(std::min(pairs.size(), pair.size() + 1));
        if (pair.size() <= key.size() || pair.substr(0, key.size()) != key || pair[key.size()] != '=') {
            continue;
        }
        std::string value;
        for (std::size_t i = key.size() + 1; i < pair.size(); ++i) {
            const int high = i + 2 < pair.size() && pair[i] == '%' ? hexDigit(pair[i + 1]) : -1;
            const int low = high >= 0 ? hexDigit(pair[i + 2]) : -1;
            if (low >= 0) {
                value += static_cast<char>(high * 16 + low);
                i += 2;
            } else {
                value += pair[i];
            }
        }
        return value;
    }
    return std::nullopt;
}

// The bus's Hello, which every client sends first, as D-Bus marshals it (little-endian).
std::string helloMessage()
{
    std::string message = {'l', 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    const auto field = [&message](char code, char type, std::string_view value) {
        message.resize((message.size() + 7) / 8 * 8, '\0');
        message += {code, 1, type, 0};
        const auto length = static_cast<std::uint32_t>(value.size());
        for (int shift = 0; shift < 32; shift += 8) {
            message += static_cast<char>((length >> shift) & 0xFF);
        }
        message += value;
        message += '\0';
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(6, 's', "org.freedesktop.DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    const auto fieldsLength = static_cast<std::uint32_t>(message.size() - 16);
    for (int shift = 0; shift < 32; shift += 8) {
        message[12 + shift / 8] = static_cast<char>((fieldsLength >> shift) & 0xFF);
    }
    message.resize((message.size() + 7) / 8 * 8, '\0');
    return message;
}

// Authenticates as this user and says Hello: the bus answers with a method return.
DbusProbe::Outcome converse(DeadlineSocket& socket)
{
    std::string user;
    for (char digit : std::to_string(geteuid())) {
        constexpr const char* hex = "0123456789abcdef";
        user += hex[static_cast<unsigned char>(digit) >> 4];
        user += hex[static_cast<unsigned char>(digit) & 0xF];
    }
    std::string received;
    if (!socket.send(std::string(1, '\0') + "AUTH EXTERNAL " + user + "\r\n") || !socket.receive(received) ||
        received.rfind("OK ", 0) != 0) {
        return DbusProbe::Outcome::Fails;
    }
    received.clear();
    constexpr std::size_t headerSize = 16;
    if (!socket.send("BEGIN\r\n" + helloMessage()) || !socket.receive(received, headerSize)) {
        return DbusProbe::Outcome::Fails;
    }
    constexpr char methodReturn = 2;
    return (received[0] == 'l' || received[0] == 'B') && received[1] == methodReturn
               ? DbusProbe::Outcome::Answers
               : DbusProbe::Outcome::Fails;
}

} // namespace

DbusProbe::Outcome DbusProbe::ask(const std::string& address, std::chrono::milliseconds within)
{
    const Clock::time_point deadline = Clock::now() + within;
    std::string_view entries = address;
    while (!entries.empty()) {
        const std::string_view entry = entries.substr(0, entries.find(';'));
        entries.remove_prefix(std::min(entries.size(), entry.size() + 1));
        if (entry.empty()) {
            continue;
        }
        if (entry.substr(0, 5) != "unix:") {
            return Outcome::Unchecked;
        }
        DeadlineSocket socket(deadline);
        const std::optional<std::string> path = valueOf(entry, "path");
        const std::optional<std::string> abstract = valueOf(entry, "abstract");
        const DeadlineSocket::Connection connection = path       ? socket.connectToPath(*path)
                                                      : abstract ? socket.connectToAbstract(*abstract)
                                                                 : DeadlineSocket::Connection::Absent;
        if (connection == DeadlineSocket::Connection::Silent) {
            return Outcome::Fails;
        }
        if (connection == DeadlineSocket::Connection::Open) {
            return converse(socket);
        }
    }
    return Outcome::Absent;
}

} // namespace Device
