#pragma once

#include "core/Error.h"

namespace Platform {

// A required argument was missing or empty.
class MissingArgumentError : public Error
{
public:
    using Error::Error;
};

} // namespace Platform
