/*
 * Manages the lifetime of a native instance and its peer through an atomic retain count. init
 * binds the peer once; retain() and release() move the count, and the release that ends it
 * destroys both. autorelease() leaves the count alone and passes a reference to the thread's pool,
 * while class queries are forwarded to isa_.
 */
#include "objc/Instance.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "objc/AutoreleasePool.h"
#include "objc/Class.h"

#include <cstdio>

namespace ObjC {

Instance* Instance::retain()
{
    // Relaxed order is enough: the caller already holds a reference, so the object cannot vanish
    // meanwhile.
    retainCount_.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void Instance::release()
{
    // fetch_sub returns the previous value, so 1 means the count just reached 0. The
    // acquire-release order makes writes by other releasing threads visible before destruction.
    if (retainCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The peer goes first: it may still use its instance while it is destroyed.
        peer_.reset();
        delete this;
    }
}

Instance* Instance::autorelease()
{
    AutoreleasePool* pool = AutoreleasePool::innermost();
    if (pool == nullptr) {
        throw Platform::InvalidOperationError(
            description() + " autoreleased with no autorelease pool in place on this thread");
    }
    pool->add(this);
    return this;
}

bool Instance::respondsToSelector(Selector selector) const
{
    return isa_->instancesRespondToSelector(selector);
}

bool Instance::isKindOfClass(const Class& cls) const
{
    return isa_->isSubclassOfClass(cls);
}

void Instance::bindPeer(std::unique_ptr<Peer> peer)
{
    if (!peer) {
        throw Platform::MissingArgumentError(description() + ": no peer to bind");
    }
    // Because of this check, sending init twice to an instance raises instead of replacing the
    // peer.
    if (peer_) {
        throw Platform::InvalidOperationError(description() + " already has a peer bound");
    }
    // The back pointer is set before ownership moves, since peer is empty after the next line.
    peer->instance_ = this;
    peer_ = std::move(peer);
}

std::string Instance::description() const
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<" + isa_->name() + ": " + address + ">";
}

} // namespace ObjC
