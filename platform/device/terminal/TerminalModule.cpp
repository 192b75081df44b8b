// The entry of the terminal display's module.
#include "device/DisplayModule.h"
#include "device/terminal/TerminalDisplay.h"

// Hands out one static entry with two factories for the display: the first constructs it
// unconditionally, the second gives null unless isReachable() holds. Being static, the entry
// outlives the call.
extern "C" const Device::DisplayModuleEntry* tavrel_display_module()
{
    static const Device::DisplayModuleEntry entry{
        []() -> std::unique_ptr<Device::Display> { return std::make_unique<Device::TerminalDisplay>(); },
        []() -> std::unique_ptr<Device::Display> {
            if (!Device::TerminalDisplay::isReachable()) {
                return nullptr;
            }
            return std::make_unique<Device::TerminalDisplay>();
        }};
    return &entry;
}
