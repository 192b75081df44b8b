#pragma once

#include "forms/PropertyDescriptor.h"

#include <string_view>
#include <utility>

namespace Forms {

// A property of the element class Owner with values of type T: its name, its default, how markup
// text becomes a value (none: markup cannot set it) and the setter that markup goes through.
// Declared once, as a static member of Owner, and constant-initialised, so it can be used at any
// time of the program.
template <class Owner, class T> class Property final : public PropertyDescriptor
{
public:
    using Converter = T (*)(std::string_view text);
    using Setter = void (Owner::*)(T value);
    // For a value that only makes sense with another attribute's (see IsSetWithOthers).
    using SetterWithOthers = void (*)(Owner& owner, T value, const MarkupAttributes& given);

    // Set by code only, or not at all (kept by the element itself).
    constexpr Property(std::string_view name, T defaultValue)
        : PropertyDescriptor(name), default_(std::move(defaultValue))
    {
    }
    constexpr Property(std::string_view name, T defaultValue, Converter converter, Setter setter)
        : PropertyDescriptor(name), default_(std::move(defaultValue)), converter_(converter), setter_(setter)
    {
    }
    constexpr Property(std::string_view name, T defaultValue, Converter converter, SetterWithOthers setter)
        : PropertyDescriptor(name), default_(std::move(defaultValue)), converter_(converter),
          setterWithOthers_(setter)
    {
    }

    const T& Default() const { return default_; }
    // The value of an attribute's text; raises the invalid-operation error when it is none.
    T FromText(std::string_view text) const { return converter_(text); }

    bool IsAttribute() const override { return converter_ != nullptr; }
    bool IsSetWithOthers() const override { return setterWithOthers_ != nullptr; }
    void CheckText(std::string_view text) const override { (void)FromText(text); }
    void SetFromText(Element& element, std::string_view text, const MarkupAttributes& given) const override
    {
        auto& owner = dynamic_cast<Owner&>(element);
        if (setterWithOthers_ != nullptr) {
            setterWithOthers_(owner, FromText(text), given);
        } else {
            (owner.*setter_)(FromText(text));
        }
    }

private:
    T default_;
    Converter converter_ = nullptr;
    Setter setter_ = nullptr;
    SetterWithOthers setterWithOthers_ = nullptr;
};

} // namespace Forms
