#pragma once

#include "core/StackTrace.h"

#include <stdexcept>
#include <string>

namespace Platform {

// Base of the platform's error kinds: a message that says what was wrong and where, and the
// stack where the error was raised.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string& message);

    const StackTrace& trace() const { return trace_; }

private:
    StackTrace trace_;
};

} // namespace Platform
