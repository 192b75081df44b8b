#pragma once

#include "objc/Instance.h"
#include "objc/Method.h"
#include "objc/Selector.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ObjC {

class ClassBuilder;

// A registered class: its name, superclass and instance methods. Immutable once registered, so
// lookups need no lock.
class Class
{
public:
    // The registered class of that name; raises InvalidOperationError when there is none.
    static const Class& named(std::string_view name);

    const std::string& name() const { return name_; }
    // nullptr for a root class.
    const Class* superclass() const { return superclass_; }

    // A new instance with a retain count of 1 and no peer yet; init binds one.
    id alloc() const;

    // The method for the selector here or in the nearest superclass that has one; nullptr if none.
    const Method* lookUpMethod(Selector selector) const;
    bool instancesRespondToSelector(Selector selector) const { return lookUpMethod(selector) != nullptr; }
    // Whether this is cls or inherits from it.
    bool isSubclassOfClass(const Class& cls) const;
    // The selectors this class itself declares methods for, not its superclasses'; sorted by name.
    std::vector<std::string> ownSelectorNames() const;

private:
    friend class ClassBuilder;
    Class(std::string name, const Class* superclass) : name_(std::move(name)), superclass_(superclass) {}

    std::string name_;
    const Class* superclass_;
    std::unordered_map<Selector, std::unique_ptr<Method>> methods_;
};

} // namespace ObjC
