#include "core/Error.h"

namespace Platform {

// Skips only this constructor: a kind's constructor is often inlined into the code that raises the
// error, so skipping it too would lose the frame where the error was raised.
Error::Error(const std::string& message) : std::runtime_error(message), trace_(StackTrace::capture(1)) {}

} // namespace Platform
