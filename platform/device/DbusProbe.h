#pragma once

#include <chrono>
#include <string>

namespace Device {

// Whether a D-Bus server answers within a time, asked before any library joins it: libdbus waits
// without end for a server that accepts a connection and never answers (or a stopped daemon), in
// its authentication, and SDL, at-spi and atk-bridge join through it. The probe connects, offers
// the EXTERNAL authentication, and says Hello, each step bounded by one deadline.
class DbusProbe
{
public:
    enum class Outcome
    {
        Answers,
        // Nothing listens there: libdbus fails at once too.
        Absent,
        // No answer within the time, or an answer that is no bus's.
        Fails,
        // A kind of address the probe does not speak (only unix: paths and abstract names are).
        Unchecked,
    };

    static constexpr std::chrono::milliseconds patience{3000};

    // Tries each of the address's entries (separated by ';') in order, as libdbus does: the first
    // that connects decides.
    static Outcome ask(const std::string& address, std::chrono::milliseconds within = patience);
};

} // namespace Device
