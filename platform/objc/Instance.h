#pragma once

#include "objc/Peer.h"
#include "objc/Selector.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace ObjC {

class Class;

// A native instance: its class, a retain count and the C++ peer bound to it. Created by
// Class::alloc() with a count of 1; destroyed, with its peer, when the count reaches 0.
class Instance
{
public:
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    const Class& isa() const { return *isa_; }

    Instance* retain();
    // Destroys the instance and its peer when this was the last reference.
    void release();
    // Hands one reference to the innermost autorelease pool of this thread, which releases it when
    // drained. Raises InvalidOperationError when the thread has no pool.
    Instance* autorelease();
    std::size_t retainCount() const { return retainCount_.load(); }

    bool respondsToSelector(Selector selector) const;
    bool isKindOfClass(const Class& cls) const;

    // The bound peer, or nullptr before init bound one.
    Peer* peer() const { return peer_.get(); }
    // Binds the peer for the rest of the instance's life; an instance takes one peer only.
    void bindPeer(std::unique_ptr<Peer> peer);

    // "<ClassName: 0x...>", for messages.
    std::string description() const;

private:
    friend class Class;
    explicit Instance(const Class& cls) : isa_(&cls) {}
    ~Instance() = default;

    const Class* isa_;
    std::atomic<std::size_t> retainCount_{1};
    std::unique_ptr<Peer> peer_;
};

using id = Instance*;
inline constexpr id nil = nullptr;

} // namespace ObjC
