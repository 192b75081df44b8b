#include "forms/MarkupRegistry.h"

#include <unordered_map>

namespace Forms {

namespace {
// Function-local, so registrations from other translation units' static initialisers always
// find it constructed.
std::unordered_map<std::type_index, MarkupDocument>& documents()
{
    static std::unordered_map<std::type_index, MarkupDocument> map;
    return map;
}
} // namespace

void MarkupRegistry::Register(const std::type_info& type, MarkupDocument document)
{
    documents().insert_or_assign(std::type_index(type), std::move(document));
}

void MarkupRegistry::Remove(const std::type_info& type)
{
    documents().erase(std::type_index(type));
}

const MarkupDocument* MarkupRegistry::Find(const std::type_info& type)
{
    auto found = documents().find(std::type_index(type));
    return found == documents().end() ? nullptr : &found->second;
}

} // namespace Forms
