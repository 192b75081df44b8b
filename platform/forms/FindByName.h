#pragma once

#include "core/CastError.h"
#include "core/InvalidOperationError.h"
#include "core/Ptr.h"
#include "core/TypeName.h"
#include "forms/Element.h"

#include <string>
#include <string_view>

namespace Forms {

// The element registered under `name` in the scope of `element` (or of its nearest ancestor that
// has one). Missing when the name is absent; the cast error when that element is not a T; the
// invalid-operation error when there is no scope at all.
template <class T> Platform::Ptr<T> FindByName(Platform::Ptr<Element> element, std::string_view name)
{
    const Element& from = *element;
    auto scope = from.FindNameScope();
    if (!scope) {
        throw Platform::InvalidOperationError("FindByName(\"" + std::string(name) +
                                              "\"): no name scope on this " +
                                              Platform::typeName(typeid(from)) + " or its parents");
    }
    auto found = scope->Find(name);
    if (!found) {
        return nullptr;
    }
    Element& named = *found;
    if (auto* typed = dynamic_cast<T*>(&named)) {
        return typed;
    }
    throw Platform::CastError("FindByName(\"" + std::string(name) + "\"): the element is a " +
                              Platform::typeName(typeid(named)) + ", not a " + Platform::typeName<T>());
}

} // namespace Forms
