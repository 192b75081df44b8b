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
    using Invoker = std::function<void(Platform::Object& page, Platform::Ptr<Platform::Object> sender,
                                       const EventArgs& args)>;

    template <class T, class R, class... P> static MarkupHandler Of(std::string name, R (T::*method)(P...))
    {
        static_assert(std::is_void_v<R> || std::is_same_v<R, Platform::AsyncVoid>,
                      "a markup handler returns void or Platform::AsyncVoid");
        return MarkupHandler(std::move(name), {&typeid(std::remove_cvref_t<P>)...}, invoker(method));
    }

    const std::string& Name() const { return name_; }
    const std::vector<const std::type_info*>& ParameterTypes() const { return parameterTypes_; }
    // False when the method cannot be called with (sender, const arguments&) at all.
    bool CanInvoke() const { return static_cast<bool>(invoke_); }
    void Invoke(Platform::Object& page, Platform::Ptr<Platform::Object> sender, const EventArgs& args) const
    {
        invoke_(page, sender, args);
    }

private:
    MarkupHandler(std::string name, std::vector<const std::type_info*> parameterTypes, Invoker invoke)
        : name_(std::move(name)), parameterTypes_(std::move(parameterTypes)), invoke_(std::move(invoke))
    {
    }

    template <class T, class R, class S, class A> static Invoker invoker(R (T::*method)(S, A))
    {
        using Args = std::remove_cvref_t<A>;
        if constexpr (std::is_base_of_v<EventArgs, Args> &&
                      std::is_invocable_v<R (T::*)(S, A), T&, Platform::Ptr<Platform::Object>, const Args&>) {
            return [method](Platform::Object& page, Platform::Ptr<Platform::Object> sender,
                            const EventArgs& args) {
                (void)(dynamic_cast<T&>(page).*method)(sender, dynamic_cast<const Args&>(args));
            };
        } else {
            return {};
        }
    }
    template <class T, class R, class... P> static Invoker invoker(R (T::*)(P...)) { return {}; }

    std::string name_;
    std::vector<const std::type_info*> parameterTypes_;
    Invoker invoke_;
};

} // namespace Forms
