/*
 * Implements reference counting, peer binding and class queries for an object that owns its peer.
 * The last release() tears down peer and object together, so no pointer to the object may be used
 * after giving up one's own reference. Questions about selectors and ancestry depend on the class
 * alone, not on the bound peer.
 */
#include "objc/Object.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "objc/AutoreleasePool.h"
#include "objc/Class.h"

#include <cstdio>

namespace ObjC {

Object* Object::retain()
{
    retainCount_.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void Object::release()
{
    // Of several threads releasing at once, exactly one sees the previous value 1, so destruction
    // runs once. From a count of 2, the first release reads 2 and the second reads 1.
    if (retainCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The peer goes first: it may still use its instance while it is destroyed.
        peer_.reset();
        delete this;
    }
}

Object* Object::autorelease()
{
    AutoreleasePool* pool = AutoreleasePool::innermost();
    if (pool == nullptr) {
        throw Platform::InvalidOperationError(
            description() + " autoreleased with no autorelease pool in place on this thread");
    }
    // The count stays as it is: the caller's reference becomes the pool's, and the caller must not
    // release it too.
    pool->add(this);
    return this;
}

bool Object::respondsToSelector(Selector selector) const
{
    return isa_->instancesRespondToSelector(selector);
}

bool Object::isKindOfClass(const Class& cls) const
{
    return isa_->isSubclassOfClass(cls);
}

void Object::bindPeer(std::unique_ptr<Peer> peer)
{
    // Both checks come before any change, so a failed bind leaves an existing peer in place.
    if (!peer) {
        throw Platform::MissingArgumentError(description() + ": no peer to bind");
    }
    if (peer_) {
        throw Platform::InvalidOperationError(description() + " already has a peer bound");
    }
    peer->object_ = this;
    peer_ = std::move(peer);
}

std::string Object::description() const
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<" + isa_->name() + ": " + address + ">";
}

} // namespace ObjC
