#pragma once

#include "foundation/NSObject.h"

#include <string>

namespace Foundation {

// "NSString": an immutable UTF-8 string value.
class NSString : public NSObject
{
public:
    NSString() = default;

    static const ObjC::Class& platformClass();
    static ObjC::id alloc();
    // A new string instance (retain count 1: the caller releases it).
    static ObjC::id newWithString(std::string value);

    const std::string& value() const { return value_; }

private:
    std::string value_;
};

} // namespace Foundation
