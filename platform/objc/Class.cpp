/*
 * Answers questions about a class by walking its superclass_ chain, and creates its instances.
 * Method lookup and the subclass test both start at the class itself and end at the root, whose
 * superclass is null. No locks are taken, which relies on the method table staying unchanged after
 * registration.
 */
#include "objc/Class.h"

#include <algorithm>

#include "core/InvalidOperationError.h"
#include "objc/Runtime.h"

namespace ObjC {

const Class& Class::named(std::string_view name)
{
    if (const Class* found = Runtime::lookUpClass(name)) {
        return *found;
    }
    throw Platform::InvalidOperationError("no class named \"" + std::string(name) +
                                          "\" is registered with the runtime");
}

id Class::alloc() const
{
    // The caller owns the single initial reference and has to balance it with release() or
    // autorelease().
    return new Instance(*this);
}

const Method* Class::lookUpMethod(Selector selector) const
{
    for (const Class* cls = this; cls != nullptr; cls = cls->superclass_) {
        // The first match wins, so a subclass's method overrides an inherited one for the same
        // selector.
        if (auto found = cls->methods_.find(selector); found != cls->methods_.end()) {
            return found->second.get();
        }
    }
    return nullptr;
}

bool Class::isSubclassOfClass(const Class& cls) const
{
    for (const Class* ancestor = this; ancestor != nullptr; ancestor = ancestor->superclass_) {
        // Compares addresses, not names; a class counts as a subclass of itself.
        if (ancestor == &cls) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> Class::ownSelectorNames() const
{
    std::vector<std::string> names;
    for (const auto& [selector, method] : methods_) {
        names.push_back(selector.name());
    }
    // The hash map has no useful order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace ObjC
