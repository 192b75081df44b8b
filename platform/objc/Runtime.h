#pragma once

#include <memory>
#include <string_view>

namespace ObjC {

class Class;

// The classes registered by name, for the life of the process. The table is a function-local
// static, so classes may be registered from static initialisers of any translation unit.
class Runtime
{
public:
    // Takes the class; raises InvalidOperationError when its name is already registered.
    static const Class& registerClass(std::unique_ptr<Class> cls);
    // The class of that name, or nullptr.
    static const Class* lookUpClass(std::string_view name);
};

} // namespace ObjC
