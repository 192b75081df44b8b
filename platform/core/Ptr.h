#pragma once

#include "core/CastError.h"
#include "core/NullReferenceError.h"
#include "core/TypeName.h"

#include <cstddef>
#include <type_traits>

namespace Platform {

// A non-owning reference that may be missing. Using a missing one raises the null-reference
// error instead of being undefined behaviour.
template <class T> class Ptr
{
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* object) : object_(object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& other) : object_(other.get())
    {
    }

    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }
    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    friend bool operator==(const Ptr& a, const Ptr& b) { return a.object_ == b.object_; }
    friend bool operator==(const Ptr& a, std::nullptr_t) { return a.object_ == nullptr; }

private:
    T& checked() const
    {
        if (object_ == nullptr) {
            throw NullReferenceError("a missing " + typeName<T>() + " was used");
        }
        return *object_;
    }

    T* object_ = nullptr;
};

// A conversion that tests the class: a missing object stays missing; an object that is not a T
// (nor a kind of T) raises the cast error.
template <class T, class U> Ptr<T> cast(Ptr<U> object)
{
    if (!object) {
        return nullptr;
    }
    if (auto* converted = dynamic_cast<T*>(object.get())) {
        return converted;
    }
    throw CastError("cannot convert " + typeName(typeid(*object.get())) + " to " + typeName<T>());
}

} // namespace Platform
