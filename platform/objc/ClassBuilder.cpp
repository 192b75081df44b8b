/*
 * Assembles a class step by step and then gives it to the runtime. class_ owns the unfinished
 * class, and building() guards access to it, so adding methods or registering again after
 * registerClass() raises InvalidOperationError.
 */
#include "objc/ClassBuilder.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "objc/Runtime.h"

namespace ObjC {

ClassBuilder::ClassBuilder(std::string name, const Class* superclass)
{
    if (name.empty()) {
        throw Platform::MissingArgumentError("ClassBuilder: a class needs a name");
    }
    // Uses new directly because the constructor is private and open to this friend, but not to
    // std::make_unique.
    class_.reset(new Class(std::move(name), superclass));
}

const Class& ClassBuilder::registerClass()
{
    building();
    // Ownership leaves the builder even if the runtime refuses the name, so a failed registration
    // cannot be retried with it.
    return Runtime::registerClass(std::move(class_));
}

Class& ClassBuilder::building() const
{
    if (!class_) {
        throw Platform::InvalidOperationError("ClassBuilder: the class was already registered");
    }
    return *class_;
}

void ClassBuilder::add(Selector selector, std::unique_ptr<Method> method)
{
    // Checks this class's own table only, so redefining a superclass's selector is allowed.
    auto [entry, inserted] = building().methods_.try_emplace(selector, std::move(method));
    if (!inserted) {
        throw Platform::InvalidOperationError("-[" + class_->name() + " " + selector.name() +
                                              "]: the class already has a method for this selector");
    }
}

} // namespace ObjC
