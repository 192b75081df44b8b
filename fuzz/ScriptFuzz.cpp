// Parses the input as an automation script. A script that cannot be parsed is refused with a
// LaunchArgumentError; anything else that escapes, crashes or hangs is a finding.
#include "device/LaunchArgumentError.h"
#include "device/Script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Device::Script::parse(text, "fuzz.script");
    } catch (const Device::LaunchArgumentError&) {
    }
    return 0;
}
