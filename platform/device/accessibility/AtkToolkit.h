#pragma once

#include <atk/atk.h>

namespace Device {

// What ATK asks of the toolkit it runs in, answered for the published tree: its root, its name
// and version, and the global event listeners through which atk-bridge hears every object's
// signals (emission hooks on the signal each listener names, "toolkit:Type:signal[:detail]"), and
// the key event listeners through which it hears every key stroke before the app.
class AtkToolkit
{
public:
    static void install(AtkObject* root);
    // A key stroke handed to every key event listener (atk-bridge's, which asks the screen
    // reader); true when one of them took it.
    static bool keyStroke(const AtkKeyEventStruct& event);
    // No root any more; every listener is removed.
    static void uninstall();
};

} // namespace Device
