#pragma once

#include "objc/Class.h"
#include "objc/Instance.h"
#include "objc/Peer.h"

namespace Foundation {

// The root platform class "NSObject" and the C++ base of the platform's peers. Its instances answer
// init, retain, release, autorelease and respondsToSelector:.
class NSObject : public ObjC::Peer
{
public:
    NSObject() = default;

    static const ObjC::Class& platformClass();
    static ObjC::id alloc();
};

} // namespace Foundation
