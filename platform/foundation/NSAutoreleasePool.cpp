/*
 * Registers the autorelease pool class with the runtime: init makes the C++ peer, drain empties
 * the pool and then gives up the instance, and autorelease is replaced by a method that throws.
 */
#include "foundation/NSAutoreleasePool.h"

#include "core/InvalidOperationError.h"
#include "objc/ClassBuilder.h"

namespace Foundation {

const ObjC::Class& NSAutoreleasePool::platformClass()
{
    static const ObjC::Class& cls =
        ObjC::ClassBuilder("NSAutoreleasePool", &NSObject::platformClass())
            .method("init", ObjC::initPeer<NSAutoreleasePool>)
            .method("drain", &NSAutoreleasePool::drain)
            .method("autorelease",
                    [](ObjC::id self) -> ObjC::id {
                        throw Platform::InvalidOperationError(self->description() +
                                                              ": an autorelease pool cannot be autoreleased");
                    })
            .registerClass();
    return cls;
}

ObjC::id NSAutoreleasePool::alloc()
{
    return platformClass().alloc();
}

void NSAutoreleasePool::drain()
{
    pool_.drain();
    // Must stay the last step, since it can destroy this object and pool_ with it.
    handle()->release();
}

} // namespace Foundation
