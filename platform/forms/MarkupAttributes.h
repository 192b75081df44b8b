#pragma once

#include "forms/Property.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace Forms {

// The attributes given on one markup element, for a property whose value only makes sense with
// another one's. Every attribute's text was checked before any is set, so reading one cannot fail.
class MarkupAttributes
{
public:
    using Lookup = std::function<std::optional<std::string_view>(std::string_view name)>;

    explicit MarkupAttributes(Lookup lookup) : lookup_(std::move(lookup)) {}

    // The property's value as the element gives it; missing when it is not given.
    template <class Owner, class T> std::optional<T> Value(const Property<Owner, T>& property) const
    {
        auto text = lookup_(property.Name());
        return text ? std::optional<T>(property.FromText(*text)) : std::nullopt;
    }

private:
    Lookup lookup_;
};

} // namespace Forms
