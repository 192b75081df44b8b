#pragma once

#include <atk/atk.h>

namespace Device {

class AccessibleNode;

// The GObject side of a node: ATK object types, one for each set of interfaces a node answers,
// whose functions read the node's snapshot and hand its actions to the tree.
class AtkAccessible
{
public:
    // A new object (one reference, the node's) that answers for the node.
    static AtkObject* make(AccessibleNode& node);
    // The node is gone: the object answers as defunct from now on, and says so.
    static void forget(AtkObject* object);
    // The node an object of these types answers for; nullptr for a defunct one or another object.
    static AccessibleNode* node(gpointer object);
};

} // namespace Device
