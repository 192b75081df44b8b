#pragma once

#include "objc/Instance.h"

#include <cstddef>
#include <vector>

namespace ObjC {

// A pool of deferred releases. Pools stack per thread: constructing one makes it the innermost
// pool of the calling thread, where Instance::autorelease() puts its references.
class AutoreleasePool
{
public:
    AutoreleasePool();
    // Drains the pool unless drain() already did.
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // The calling thread's innermost pool, or nullptr.
    static AutoreleasePool* innermost();

    void add(id object);
    // Releases every reference put into the pool (those put in while draining too), then takes the
    // pool off the stack. Raises InvalidOperationError unless it is the thread's innermost pool.
    void drain();

    std::size_t pendingCount() const { return objects_.size(); }
    bool isDrained() const { return drained_; }

private:
    void releaseAll();
    void unlink();

    std::vector<id> objects_;
    AutoreleasePool* outer_;
    bool drained_ = false;
};

} // namespace ObjC
