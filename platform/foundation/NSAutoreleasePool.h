#pragma once

#include "foundation/NSObject.h"
#include "objc/AutoreleasePool.h"

namespace Foundation {

// "NSAutoreleasePool": init makes it the innermost pool of the calling thread; drain releases what
// was autoreleased into it, and the pool itself.
class NSAutoreleasePool : public NSObject
{
public:
    NSAutoreleasePool() = default;

    static const ObjC::Class& platformClass();
    static ObjC::id alloc();

    // The pool's instance is released too, which destroys this peer: nothing may use it afterwards.
    void drain();

    const ObjC::AutoreleasePool& pool() const { return pool_; }

private:
    ObjC::AutoreleasePool pool_;
};

} // namespace Foundation
