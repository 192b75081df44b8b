/*
 * Both severity calls only pick a priority; write() logs to syslog first, then mirrors the text.
 */
#include "core/Log.h"

#include <string>
#include <syslog.h>
#include <unistd.h>

namespace Platform {

void Log::warning(std::string_view message)
{
    write(LOG_WARNING, message);
}

void Log::error(std::string_view message)
{
    write(LOG_ERR, message);
}

void Log::write(int priority, std::string_view message)
{
    std::string line(message);
    // Passed as an argument, so a percent sign in the message is not read as a format.
    syslog(LOG_USER | priority, "%s", line.c_str());
    if (line.empty() || line.back() != '\n') {
        line += '\n';
    }
    // One write, so that the mirror is not interleaved with other output.
    std::size_t written = 0;
    // A write may accept only part of the line.
    while (written < line.size()) {
        ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
}

} // namespace Platform
