#pragma once

namespace ObjC {

class Object;

// Base of every C++ object bound to a native instance. The instance owns its peer and destroys it
// with itself; the peer reaches its instance through handle().
class Peer
{
public:
    virtual ~Peer() = default;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // The native instance this peer is bound to; nil until it is bound.
    Object* handle() const { return object_; }

protected:
    Peer() = default;

private:
    friend class Object;
    Object* object_ = nullptr;
};

} // namespace ObjC
