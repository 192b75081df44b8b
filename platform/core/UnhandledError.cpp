/*
 * Turns an exception into a text with its type, message and stack, and ends the process with it:
 * the hook runs first, then the log is written, then comes the abort.
 */
#include "core/UnhandledError.h"

#include "core/Error.h"
#include "core/Log.h"
#include "core/TypeName.h"

#include <cstdlib>
#include <syslog.h>

namespace Platform {

namespace {

// A local static is made on first use, so a hook can be set even while other globals are being
// initialised.
std::function<void()>& beforeReport()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

std::string UnhandledError::report(std::exception_ptr error)
{
    std::string text = "Unhandled error: ";
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        text += typeName(typeid(e)) + ": " + e.what() + "\n" + e.trace().format();
    } catch (const std::exception& e) {
        text += typeName(typeid(e)) + ": " + e.what() + "\n" + StackTrace::capture().format();
    } catch (...) {
        text += "unknown error: not derived from std::exception\n" + StackTrace::capture().format();
    }
    return text;
}

void UnhandledError::raise(std::exception_ptr error)
{
    if (auto& hook = beforeReport()) {
        // Moved out before it runs, so a hook that itself ends up in raise() is not started again.
        auto run = std::move(hook);
        run();
    }
    Log::write(LOG_CRIT, report(error));
    std::abort();
}

void UnhandledError::setBeforeReport(std::function<void()> hook)
{
    beforeReport() = std::move(hook);
}

void UnhandledError::installTerminateHandler()
{
    std::set_terminate([] {
        // Null when std::terminate was called without an exception, as by destroying a joinable
        // std::thread.
        if (auto error = std::current_exception()) {
            raise(error);
        }
        Log::write(LOG_CRIT, "Unhandled error: std::terminate called without an active exception\n" +
                                 StackTrace::capture().format());
        std::abort();
    });
}

} // namespace Platform
