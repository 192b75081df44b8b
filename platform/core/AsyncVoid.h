#pragma once

#include <atomic>
#include <coroutine>
#include <cstddef>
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
        promise_type() noexcept { ++running_; }
        ~promise_type() { --running_; }
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;

        AsyncVoid get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    // How many of these coroutines have started and not yet finished, in the whole process; what
    // shows that a handler's continuation is still waiting.
    static std::size_t running() noexcept { return running_; }

private:
    static inline std::atomic<std::size_t> running_{0};
};

} // namespace Platform
