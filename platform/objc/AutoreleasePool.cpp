/*
 * Keeps a per-thread stack of pools, linked through outer_, whose entries are references to
 * release later. The constructor pushes a pool, add() collects references, and drain() or the
 * destructor releases them and unlinks the pool. drain() insists on being called on the innermost
 * pool, whereas the destructor copes with any position in the stack.
 */
#include "objc/AutoreleasePool.h"

#include "core/InvalidOperationError.h"
#include "core/Log.h"
#include "core/NullReferenceError.h"

namespace ObjC {

namespace {

thread_local AutoreleasePool* innermostPool = nullptr;

} // namespace

AutoreleasePool::AutoreleasePool() : outer_(innermostPool)
{
    innermostPool = this;
}

AutoreleasePool::~AutoreleasePool()
{
    if (drained_) {
        return;
    }
    if (innermostPool != this) {
        // Logs instead of throwing, since an exception leaving a destructor would terminate the
        // process.
        Platform::Log::error("an autorelease pool was destroyed while an inner pool was still in place");
    }
    releaseAll();
    unlink();
}

AutoreleasePool* AutoreleasePool::innermost()
{
    return innermostPool;
}

void AutoreleasePool::add(id object)
{
    if (object == nil) {
        throw Platform::NullReferenceError("AutoreleasePool::add: nil cannot be autoreleased");
    }
    if (drained_) {
        throw Platform::InvalidOperationError(object->description() + " autoreleased into a drained pool");
    }
    // Takes over a reference without retaining; an object added twice is released twice.
    objects_.push_back(object);
}

void AutoreleasePool::drain()
{
    if (drained_) {
        throw Platform::InvalidOperationError("AutoreleasePool::drain: the pool was already drained");
    }
    if (innermostPool != this) {
        throw Platform::InvalidOperationError("AutoreleasePool::drain: the pool is not this thread's "
                                              "innermost one; drain the inner pools first");
    }
    releaseAll();
    unlink();
}

void AutoreleasePool::releaseAll()
{
    // A release may destroy an object whose peer autoreleases more; this pool takes those too.
    while (!objects_.empty()) {
        // Swapping the list out keeps the iteration valid, because a release can lead to add()
        // pushing onto objects_. The outer loop then handles those late entries.
        std::vector<id> batch;
        batch.swap(objects_);
        for (id object : batch) {
            object->release();
        }
    }
}

void AutoreleasePool::unlink()
{
    // Set only after releaseAll(), as add() refuses a drained pool and would reject objects
    // autoreleased during the drain.
    drained_ = true;
    if (innermostPool == this) {
        innermostPool = outer_;
        return;
    }
    // Reached when inner pools remain. With A outermost, then B, then C, destroying B sets C's
    // outer_ to A, so C never points at a dead pool.
    for (AutoreleasePool* pool = innermostPool; pool != nullptr; pool = pool->outer_) {
        if (pool->outer_ == this) {
            pool->outer_ = outer_;
            return;
        }
    }
}

} // namespace ObjC
