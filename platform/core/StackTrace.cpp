#include "core/StackTrace.h"

#include <sstream>

namespace Platform {

StackTrace StackTrace::capture(std::size_t skip)
{
    StackTrace trace;
    trace.frames_ = boost::stacktrace::stacktrace(skip + 1, static_cast<std::size_t>(-1));
    return trace;
}

std::string StackTrace::format() const
{
    std::ostringstream out;
    std::size_t index = 0;
    for (const auto& frame : frames_) {
        out << "  #" << index++ << ' ' << frame << '\n';
    }
    return out.str();
}

} // namespace Platform
