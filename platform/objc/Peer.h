#pragma once

namespace ObjC {

class Instance;

// Base of every C++ object bound to a native instance. The instance owns its peer and destroys it
// with itself; the peer reaches its instance through handle().
class Peer
{
public:
    virtual ~Peer() = default;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // The native instance this peer is bound to; nil until it is bound.
    Instance* handle() const { return instance_; }

protected:
    Peer() = default;

private:
    friend class Instance;
    Instance* instance_ = nullptr;
};

} // namespace ObjC
