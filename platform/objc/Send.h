#pragma once

#include "core/TypeName.h"
#include "objc/Bridging.h"
#include "objc/Class.h"
#include "objc/Instance.h"
#include "objc/Selector.h"
#include "objc/TypedMethod.h"

#include <string>

namespace ObjC {

namespace detail {

[[noreturn]] void throwNilReceiver(Selector selector);
[[noreturn]] void throwUnrecognizedSelector(id receiver, Selector selector);
[[noreturn]] void throwSignatureMismatch(id receiver, Selector selector, const Method& method,
                                         const std::string& sentSignature);

} // namespace detail

// Sends the message to the receiver: the implementation found for the selector in its class or the
// nearest superclass runs with the arguments. Peer pointers (and nullptr) among the arguments travel
// as their native instances. Raises NullReferenceError for a nil receiver and InvalidOperationError
// when no class in the chain implements the selector or the implementation's signature is not
// R(Args...).
template <class R, class... Args> R send(id receiver, Selector selector, Args... args)
{
    if (receiver == nil) {
        detail::throwNilReceiver(selector);
    }
    const Method* method = receiver->isa().lookUpMethod(selector);
    if (method == nullptr) {
        detail::throwUnrecognizedSelector(receiver, selector);
    }
    using Typed = TypedMethod<R, Bridged<Args>...>;
    const auto* typed = dynamic_cast<const Typed*>(method);
    if (typed == nullptr) {
        detail::throwSignatureMismatch(receiver, selector, *method,
                                       Platform::typeName<R(Bridged<Args>...)>());
    }
    return typed->invoke(receiver, detail::toBridged<Args>(std::move(args))...);
}

} // namespace ObjC
