#include "core/Error.h"

namespace Platform {

// Skip this constructor and the derived kind's constructor.
Error::Error(const std::string& message) : std::runtime_error(message), trace_(StackTrace::capture(2)) {}

} // namespace Platform
