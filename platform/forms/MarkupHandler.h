#pragma once

#include "core/AsyncVoid.h"
#include "core/Object.h"
#include "core/Ptr.h"
#include "forms/EventArgs.h"

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Forms {

// A page method that markup may attach to an event by name. It records the method's parameter
// types, so that the loader can refuse a handler whose arguments do not fit the event. It returns
// nothing, or is a fire-and-forget coroutine (Platform::AsyncVoid) that runs on by itself.
class MarkupHandler
{
public:
    // The method called on one page.
    using Call = std::function<void(Platform::Ptr<Platform::Object> sender, const EventArgs& args)>;

    template <class T, class R, class... P> static MarkupHandler Of(std::string name, R (T::*method)(P...))
    {
        static_assert(std::is_void_v<R> || std::is_same_v<R, Platform::AsyncVoid>,
                      "a markup handler returns void or Platform::AsyncVoid");
        return MarkupHandler(std::move(name), {&typeid(std::remove_cvref_t<P>)...}, binder(method));
    }

    const std::string& Name() const { return name_; }
    const std::vector<const std::type_info*>& ParameterTypes() const { return parameterTypes_; }
    // False when the method cannot be called with (sender, const arguments&) at all.
    bool CanInvoke() const { return static_cast<bool>(bind_); }

    // The method bound to `page`, which must be of the method's class (else the cast error), for
    // an event whose arguments are of the class the method takes (ParameterTypes()[1]) or derive
    // from it: the loader attaches it only to such events, so a call converts them unchecked.
    Call BindTo(Platform::Object& page) const { return bind_(page); }

private:
    using Binder = std::function<Call(Platform::Object& page)>;

    MarkupHandler(std::string name, std::vector<const std::type_info*> parameterTypes, Binder bind)
        : name_(std::move(name)), parameterTypes_(std::move(parameterTypes)), bind_(std::move(bind))
    {
    }

    template <class T, class R, class S, class A> static Binder binder(R (T::*method)(S, A))
    {
        using Args = std::remove_cvref_t<A>;
        if constexpr (std::is_base_of_v<EventArgs, Args> &&
                      std::is_invocable_v<R (T::*)(S, A), T&, Platform::Ptr<Platform::Object>, const Args&>) {
            return [method](Platform::Object& page) -> Call {
                T& target = *Platform::cast<T>(Platform::Ptr<Platform::Object>(&page));
                return [&target, method](Platform::Ptr<Platform::Object> sender, const EventArgs& args) {
                    (void)(target.*method)(sender, static_cast<const Args&>(args));
                };
            };
        } else {
            return {};
        }
    }
    template <class T, class R, class... P> static Binder binder(R (T::*)(P...)) { return {}; }

    std::string name_;
    std::vector<const std::type_info*> parameterTypes_;
    Binder bind_;
};

} // namespace Forms
