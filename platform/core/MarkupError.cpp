/*
 * Puts the place into the base's message and also keeps its parts.
 */
#include "core/MarkupError.h"

namespace Platform {

MarkupError::MarkupError(const std::string& file, int line, int column, const std::string& what)
    : Error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what), file_(file),
      line_(line), column_(column)
{
}

// Leaves the file empty, line and column 0.
MarkupError::MarkupError(const std::string& what) : Error(what) {}

} // namespace Platform
