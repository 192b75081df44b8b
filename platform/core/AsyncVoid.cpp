/*
 * Hands an exception that escapes a coroutine to a task on the main loop.
 */
#include "core/AsyncVoid.h"

#include "core/RunLoop.h"

namespace Platform {

void AsyncVoid::promise_type::unhandled_exception() noexcept
{
    // Captured here because current_exception() would be null by the time the task runs.
    RunLoop::main().post([error = std::current_exception()] { std::rethrow_exception(error); });
}

} // namespace Platform
