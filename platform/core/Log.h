#pragma once

#include <string_view>

namespace Platform {

// The system log: each message goes to syslog and is mirrored to standard error.
class Log
{
public:
    static void warning(std::string_view message);
    static void error(std::string_view message);
    // Several lines at once, so that they stay together in the log.
    static void write(int priority, std::string_view message);
};

} // namespace Platform
