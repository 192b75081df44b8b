// The entry of the window display's module.
#include "device/DisplayModule.h"
#include "device/window/WindowDisplay.h"

extern "C" const Device::DisplayModuleEntry* tavrel_display_module()
{
    // Made on the first call and shared by later ones, so the returned pointer stays valid and the
    // caller must not free it.
    static const Device::DisplayModuleEntry entry{
        []() -> std::unique_ptr<Device::Display> { return std::make_unique<Device::WindowDisplay>(); },
        []() -> std::unique_ptr<Device::Display> { return Device::WindowDisplay::openIfReachable(); }};
    return &entry;
}
