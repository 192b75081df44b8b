#pragma once

#include <coroutine>
#include <exception>

namespace Platform {

// The return type of a fire-and-forget coroutine, such as an asynchronous event handler. It starts
// at once; its caller regains control at the first suspension; its frame destroys itself at the end.
// An error that escapes it never reaches the caller: it is rethrown on RunLoop::main(), as it was
// raised, and so reaches the unhandled-error path.
class AsyncVoid
{
public:
    struct promise_type
    {
        AsyncVoid get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
};

} // namespace Platform
