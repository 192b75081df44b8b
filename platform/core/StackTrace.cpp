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
        // Each frame holds a return address, which may lie on the line after the call: the byte
        // before it is still the call's.
        const auto* address = static_cast<const char*>(frame.address());
        out << "  #" << index++ << ' ' << (address != nullptr ? boost::stacktrace::frame(address - 1) : frame)
            << '\n';
    }
    return out.str();
}

} // namespace Platform
