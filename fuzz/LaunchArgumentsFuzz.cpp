// Splits the input at NUL bytes into an argument vector (the first is the program name, as for
// main) and parses it. Refusals are LaunchArgumentErrors; anything else is a finding.
#include "device/LaunchArgumentError.h"
#include "device/LaunchArguments.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            arguments.emplace_back();
        } else {
            arguments.back().push_back(static_cast<char>(data[i]));
        }
    }
    try {
        auto parsed = Device::LaunchArguments::parse(arguments);
        if (parsed.help) {
            Device::LaunchArguments::usage(arguments.front());
        }
    } catch (const Device::LaunchArgumentError&) {
    }
    return 0;
}
