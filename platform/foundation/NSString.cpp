/*
 * Registers a string class on top of NSObject and builds ready-to-use instances of it.
 */
#include "foundation/NSString.h"

#include "objc/ClassBuilder.h"
#include "objc/Send.h"

namespace Foundation {

const ObjC::Class& NSString::platformClass()
{
    // Evaluating the superclass argument registers NSObject first. The char pointer that
    // UTF8String returns points into the peer's value_, so it dies with the instance.
    static const ObjC::Class& cls =
        ObjC::ClassBuilder("NSString", &NSObject::platformClass())
            .method("init", ObjC::initPeer<NSString>)
            .method("UTF8String", [](const NSString* self) { return self->value_.c_str(); })
            .registerClass();
    return cls;
}

ObjC::id NSString::alloc()
{
    return platformClass().alloc();
}

ObjC::id NSString::newWithString(std::string value)
{
    // init has to come first: it binds the peer, and peerAs raises CastError on an instance that
    // has none.
    ObjC::id string = ObjC::send<ObjC::id>(alloc(), "init");
    ObjC::peerAs<NSString>(string)->value_ = std::move(value);
    return string;
}

} // namespace Foundation
