#pragma once

#include "core/Error.h"

namespace Platform {

// An operation was applied to a missing object.
class NullReferenceError : public Error
{
public:
    using Error::Error;
};

} // namespace Platform
