#include "device/ScriptFormat.h"

#include <charconv>

namespace Device {

std::string ScriptFormat::number(double value)
{
    // to_chars without a precision is the shortest round-trip form and ignores the locale.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error; // 64 characters hold any double
    return std::string(buffer, end);
}

} // namespace Device
