#pragma once

#include <boost/stacktrace.hpp>
#include <string>

namespace Platform {

// The frames of the stack where an error was raised; symbolised only when formatted.
class StackTrace
{
public:
    static StackTrace capture(std::size_t skip = 0);

    // One line per frame, each ending in a newline.
    std::string format() const;
    bool empty() const { return frames_.empty(); }

private:
    boost::stacktrace::stacktrace frames_{0, 0};
};

} // namespace Platform
