#pragma once

#include "objc/Bridging.h"
#include "objc/Class.h"
#include "objc/Selector.h"
#include "objc/TypedMethod.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ObjC {

namespace detail {

// Turns the wire arguments back into the native ones (in order, so that an error names the first
// wrong argument) and calls call(self, site, native...).
template <class R, class... P, class Call, std::size_t... I>
Bridged<R> callBridged(const Call& call, id self, const std::string& site, std::index_sequence<I...>,
                       Bridged<P>... args)
{
    std::tuple<std::decay_t<P>...> native{fromBridged<P>(std::move(args), site, static_cast<int>(I) + 1)...};
    auto invoke = [&](auto&&... values) -> R {
        return call(self, site, std::forward<decltype(values)>(values)...);
    };
    if constexpr (std::is_void_v<R>) {
        std::apply(invoke, std::move(native));
    } else {
        return toBridged<R>(std::apply(invoke, std::move(native)));
    }
}

// Wraps call(self, site, native arguments...) as the method of signature Bridged<R>(Bridged<P>...):
// peer arguments arrive as ids and are turned back into peer pointers before the call.
template <class R, class... P, class Call> std::unique_ptr<Method> bridgedMethod(std::string site, Call call)
{
    return std::make_unique<TypedMethod<Bridged<R>, Bridged<P>...>>(
        [site = std::move(site), call = std::move(call)](id self, Bridged<P>... args) -> Bridged<R> {
            return callBridged<R, P...>(call, self, site, std::index_sequence_for<P...>{},
                                        std::move(args)...);
        });
}

template <class T, class Member, class R, class... P>
std::unique_ptr<Method> memberMethod(std::string site, Member member)
{
    return bridgedMethod<R, P...>(std::move(site),
                                  [member](id self, const std::string& where, auto&&... values) -> R {
                                      T* receiver = peerOf<T>(self, where, 0);
                                      return (receiver->*member)(std::forward<decltype(values)>(values)...);
                                  });
}

template <class T, class R, class... P>
std::unique_ptr<Method> makeMethod(std::string site, R (T::*member)(P...))
{
    return memberMethod<T, decltype(member), R, P...>(std::move(site), member);
}

template <class T, class R, class... P>
std::unique_ptr<Method> makeMethod(std::string site, R (T::*member)(P...) const)
{
    return memberMethod<const T, decltype(member), R, P...>(std::move(site), member);
}

// The receiver parameter is the id itself, or a pointer to the peer class that it is bridged to.
template <class R, class Self, class... P>
std::unique_ptr<Method> makeMethod(std::string site, std::function<R(Self, P...)> function)
{
    static_assert(
        std::is_same_v<std::decay_t<Self>, id> || PeerPointer<Self>,
        "the first parameter of a method implementation is the receiver: an ObjC::id or a peer pointer");
    return bridgedMethod<R, P...>(
        std::move(site),
        [function = std::move(function)](id self, const std::string& where, auto&&... values) -> R {
            if constexpr (PeerPointer<Self>) {
                auto* receiver = peerOf<std::remove_pointer_t<std::decay_t<Self>>>(self, where, 0);
                return function(receiver, std::forward<decltype(values)>(values)...);
            } else {
                return function(self, std::forward<decltype(values)>(values)...);
            }
        });
}

} // namespace detail

// Declares a class and registers it with the runtime:
//     ClassBuilder("Greeter", &NSObject::platformClass())
//         .method("init", initPeer<Greeter>)
//         .method("greet:", &Greeter::greet)
//         .registerClass();
// An implementation is a callable R(id self, Args...) (or R(PeerClass* self, Args...)) or a member
// function of the peer class; a parameter or result that is a pointer to a peer class travels as
// its native instance, and a receiver or argument of another class raises CastError.
class ClassBuilder
{
public:
    // A null superclass makes a root class. Raises MissingArgumentError for an empty name.
    ClassBuilder(std::string name, const Class* superclass);

    // Raises InvalidOperationError when the selector already has a method in this class.
    template <class F> ClassBuilder& method(Selector selector, F implementation)
    {
        std::string site = "-[" + building().name() + " " + selector.name() + "]";
        if constexpr (std::is_member_function_pointer_v<F>) {
            add(selector, detail::makeMethod(std::move(site), implementation));
        } else {
            add(selector, detail::makeMethod(std::move(site), std::function(std::move(implementation))));
        }
        return *this;
    }

    // Registers the class; raises InvalidOperationError when its name is taken. The builder is
    // spent afterwards.
    const Class& registerClass();

private:
    Class& building() const;
    void add(Selector selector, std::unique_ptr<Method> method);

    std::unique_ptr<Class> class_;
};

} // namespace ObjC
