#include "device/ScriptFormat.h"

#include <charconv>

namespace Device {

std::string ScriptFormat::quoted(std::string_view text)
{
    std::string result = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        default:
            result += c;
        }
    }
    result += '"';
    return result;
}

std::string ScriptFormat::number(double value)
{
    // to_chars without a precision is the shortest round-trip form and ignores the locale.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error; // 64 characters hold any double
    return std::string(buffer, end);
}

} // namespace Device
