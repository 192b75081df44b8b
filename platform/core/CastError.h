#pragma once

#include "core/Error.h"

namespace Platform {

// An object was converted to a class that it is not an instance of.
class CastError : public Error
{
public:
    using Error::Error;
};

} // namespace Platform
