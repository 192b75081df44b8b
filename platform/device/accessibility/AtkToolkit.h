#pragma once

#include <atk/atk.h>

namespace Device {

// What ATK asks of the toolkit it runs in, answered for the published tree: its root, its name
// and version, and the global event listeners through which atk-bridge hears every object's
// signals (emission hooks on the signal each listener names, "toolkit:Type:signal[:detail]").
class AtkToolkit
{
public:
    static void install(AtkObject* root);
    // No root any more; every listener is removed.
    static void uninstall();
};

} // namespace Device
