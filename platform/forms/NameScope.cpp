/*
 * Maps names to elements it does not own, refusing duplicates on registration.
 */
#include "forms/NameScope.h"

#include "core/InvalidOperationError.h"

namespace Forms {

void NameScope::Register(std::string name, Element& element)
{
    // Tested first because emplace would silently keep the old element and ignore the new one.
    if (Contains(name)) {
        throw Platform::InvalidOperationError("the name \"" + name +
                                              "\" is already registered in this scope");
    }
    names_.emplace(std::move(name), &element);
}

Platform::Ptr<Element> NameScope::Find(std::string_view name) const
{
    auto found = names_.find(name);
    return found == names_.end() ? nullptr : found->second;
}

} // namespace Forms
