#pragma once

#include "core/Error.h"

namespace Platform {

// An operation was called in a state that does not allow it.
class InvalidOperationError : public Error
{
public:
    using Error::Error;
};

} // namespace Platform
