/*
 * Holds the process-wide table that maps names to classes and owns them. One mutex guards both
 * registration and lookup. References handed out remain usable after the lock is dropped, because
 * nothing here erases or replaces an entry and each class sits behind its own unique_ptr.
 */
#include "objc/Runtime.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "objc/Class.h"

#include <map>
#include <mutex>
#include <string>

namespace ObjC {

namespace {

struct ClassTable
{
    std::mutex mutex;
    // std::less<> lets find() take a string_view without building a std::string.
    std::map<std::string, std::unique_ptr<Class>, std::less<>> classes;
};

// Never destroyed: messages sent from other static destructors still find their classes.
ClassTable& classTable()
{
    static auto& table = *new ClassTable;
    return table;
}

} // namespace

const Class& Runtime::registerClass(std::unique_ptr<Class> cls)
{
    if (!cls) {
        throw Platform::MissingArgumentError("Runtime::registerClass: no class given");
    }
    auto& table = classTable();
    std::lock_guard lock(table.mutex);
    // Inserts the name with an empty pointer, filled in below under the same lock, so no lookup
    // sees it empty. If the name is taken, the table is unchanged and the refused class is
    // destroyed with cls.
    auto [entry, inserted] = table.classes.try_emplace(cls->name());
    if (!inserted) {
        throw Platform::InvalidOperationError("a class named \"" + cls->name() + "\" is already registered");
    }
    entry->second = std::move(cls);
    return *entry->second;
}

const Class* Runtime::lookUpClass(std::string_view name)
{
    auto& table = classTable();
    std::lock_guard lock(table.mutex);
    auto found = table.classes.find(name);
    return found != table.classes.end() ? found->second.get() : nullptr;
}

} // namespace ObjC
