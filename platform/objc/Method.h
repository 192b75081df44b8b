#pragma once

#include <string>

namespace ObjC {

// One implementation in a class's method table. The typed call goes through TypedMethod; this
// base is what the table holds and what a signature mismatch is reported from.
class Method
{
public:
    virtual ~Method() = default;

    // The C++ signature without the receiver, e.g. "bool (ObjC::Instance*, ObjC::Instance*)".
    virtual std::string signature() const = 0;

protected:
    Method() = default;
};

} // namespace ObjC
