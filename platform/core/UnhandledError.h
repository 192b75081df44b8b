#pragma once

#include <exception>
#include <functional>
#include <string>

namespace Platform {

// The one path of an error that nothing caught: one report to the system log, then abort.
class UnhandledError
{
public:
    // The report: "Unhandled error: <full type name>: <message>", then one line per frame of the
    // stack where the error was raised (where it was caught, for errors that carry no trace).
    static std::string report(std::exception_ptr error);

    // Writes the report and aborts the process (SIGABRT).
    [[noreturn]] static void raise(std::exception_ptr error);

    // Runs before the report is written, e.g. to give the terminal back; the last one set wins.
    static void setBeforeReport(std::function<void()> hook);

    // Routes std::terminate (an exception that left a thread or a noexcept function) here.
    static void installTerminateHandler();
};

} // namespace Platform
