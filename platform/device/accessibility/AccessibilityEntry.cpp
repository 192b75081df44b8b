// The entry of the accessibility module.
#include "device/AccessibilityBridge.h"
#include "device/accessibility/AtkBridge.h"

// C linkage keeps the symbol's name unmangled, so it can be looked up by exactly this name.
extern "C" const Device::AccessibilityModuleEntry* tavrel_accessibility_module()
{
    // Static, because the caller is given its address.
    static const Device::AccessibilityModuleEntry entry{
        [](Device::Scene& scene, const Device::Display& display,
           const std::string& appName) -> std::unique_ptr<Device::AccessibilityBridge> {
            return std::make_unique<Device::AtkBridge>(scene, display, appName);
        }};
    return &entry;
}
