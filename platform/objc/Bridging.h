#pragma once

#include "core/NullReferenceError.h"
#include "objc/Instance.h"
#include "objc/Peer.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace ObjC {

// A pointer to a peer class: what crosses a message as the peer's native instance (an id).
template <class T>
concept PeerPointer = std::is_pointer_v<std::decay_t<T>> &&
    std::is_base_of_v<Peer, std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>>;

// The type a value has on the wire of a message: peer pointers (and nullptr) travel as an id.
template <class T>
using Bridged = std::conditional_t<PeerPointer<T> || std::is_same_v<std::decay_t<T>, std::nullptr_t>, id,
                                   std::decay_t<T>>;

namespace detail {

// "where: <X: 0x...> has no peer / has a peer of class Y, not a T"; argument 0 is the receiver,
// a negative one names no argument.
[[noreturn]] void throwPeerMismatch(id object, const std::type_info& wanted, std::string_view where,
                                    int argument);
// A peer passed in a message whose native instance does not exist.
[[noreturn]] void throwUnboundPeer(const Peer& peer);

template <class T> T* peerOf(id object, std::string_view where, int argument)
{
    if (object == nil) {
        return nullptr;
    }
    if (auto* typed = dynamic_cast<T*>(object->peer())) {
        return typed;
    }
    throwPeerMismatch(object, typeid(T), where, argument);
}

template <class T> Bridged<T> toBridged(T value)
{
    if constexpr (PeerPointer<T>) {
        if (value == nullptr) {
            return nil;
        }
        if (value->handle() == nil) {
            throwUnboundPeer(*value);
        }
        return value->handle();
    } else if constexpr (std::is_same_v<std::decay_t<T>, std::nullptr_t>) {
        return nil;
    } else {
        return value;
    }
}

template <class T> std::decay_t<T> fromBridged(Bridged<T> value, std::string_view where, int argument)
{
    if constexpr (PeerPointer<T>) {
        return peerOf<std::remove_pointer_t<std::decay_t<T>>>(value, where, argument);
    } else {
        return value;
    }
}

} // namespace detail

// The peer of a native instance as a T: nil gives nullptr; an instance whose peer is not a T (or
// that has none yet) raises CastError.
template <class T> T* peerAs(id object)
{
    static_assert(std::is_base_of_v<Peer, std::remove_cv_t<T>>, "peerAs<T>: T is a peer class");
    return detail::peerOf<T>(object, "peerAs", -1);
}

// An init implementation for a peer class: constructs T() and binds it to the receiver, which it
// returns.
template <class T> id initPeer(id self)
{
    static_assert(std::is_base_of_v<Peer, T> && std::is_default_constructible_v<T>,
                  "initPeer<T>: T is a peer class with a default constructor");
    if (self == nil) {
        throw Platform::NullReferenceError("initPeer: no instance to initialise");
    }
    self->bindPeer(std::make_unique<T>());
    return self;
}

} // namespace ObjC
