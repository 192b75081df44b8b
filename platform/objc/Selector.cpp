#include "objc/Selector.h"

#include "core/MissingArgumentError.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_set>

namespace ObjC {

namespace {

struct NameHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept
    {
        return std::hash<std::string_view>{}(name);
    }
};

// Node-based, so the address of an interned name never changes.
struct InternedNames
{
    std::shared_mutex mutex;
    std::unordered_set<std::string, NameHash, std::equal_to<>> names;
};

// Never destroyed: selectors stay usable in other static destructors.
InternedNames& internedNames()
{
    static auto& names = *new InternedNames;
    return names;
}

} // namespace

Selector::Selector(std::string_view name)
{
    if (name.empty()) {
        throw Platform::MissingArgumentError("a selector needs a name");
    }
    auto& interned = internedNames();
    {
        std::shared_lock lock(interned.mutex);
        if (auto found = interned.names.find(name); found != interned.names.end()) {
            name_ = &*found;
            return;
        }
    }
    std::unique_lock lock(interned.mutex);
    name_ = &*interned.names.emplace(name).first;
}

} // namespace ObjC
