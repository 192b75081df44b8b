#pragma once

#include "core/WaitSource.h"
#include "device/Display.h"
#include "device/KeyStroke.h"
#include "device/Scene.h"

#include <memory>
#include <string>

namespace Device {

// What publishes the scene to assistive technology (screen readers, UI-test tools): it keeps its
// tree in step with the scene's views and alerts, tells their changes, and acts on them as a
// person would. It lives in a module of its own, loaded only when an accessibility bus is there.
class AccessibilityBridge
{
public:
    virtual ~AccessibilityBridge() = default;

    // The bus's messages, which the run loop's waiter polls with the display's own events.
    virtual Platform::WaitSource& waitSource() = 0;
    // A key stroke heard before the app: true when assistive technology took it for itself.
    virtual bool keyStroke(const KeyStroke&) { return false; }
};

// What the accessibility module exports as `tavrel_accessibility_module`.
struct AccessibilityModuleEntry
{
    // The bridge of the scene shown on the display, named as the app is; raises
    // InvalidOperationError when the accessibility bus cannot be joined.
    std::unique_ptr<AccessibilityBridge> (*open)(Scene& scene, const Display& display,
                                                 const std::string& appName);
};

} // namespace Device
