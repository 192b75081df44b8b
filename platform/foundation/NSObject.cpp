/*
 * Registers a root class on the first platformClass() call and hands out new instances of it.
 */
#include "foundation/NSObject.h"

#include "objc/ClassBuilder.h"

namespace Foundation {

const ObjC::Class& NSObject::platformClass()
{
    // The static initialiser runs once even when threads race here, which matters because
    // registering the name twice raises InvalidOperationError.
    static const ObjC::Class& cls =
        ObjC::ClassBuilder("NSObject", nullptr)
            .method("init", ObjC::initPeer<NSObject>)
            .method("retain", [](ObjC::id self) { return self->retain(); })
            .method("release", [](ObjC::id self) { self->release(); })
            .method("autorelease", [](ObjC::id self) { return self->autorelease(); })
            .method("respondsToSelector:",
                    [](ObjC::id self, ObjC::Selector selector) { return self->respondsToSelector(selector); })
            .registerClass();
    return cls;
}

ObjC::id NSObject::alloc()
{
    return platformClass().alloc();
}

} // namespace Foundation
