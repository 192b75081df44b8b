#pragma once

#include <stdexcept>

namespace Device {

// A launch argument, or the script that one names, that the platform cannot use: said on
// standard error, and the process exits with status 2 before launching.
class LaunchArgumentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace Device
