#pragma once

#include <chrono>

namespace Platform {

class WaitSource;

// How the run loop sleeps when it has nothing to do. A display replaces the default with its own
// event wait (SDL's, a terminal's poll), so that input wakes the loop as posted work does. It only
// waits: what changed is drawn before, by the loop's before-waiting observers.
class RunLoopWaiter
{
public:
    using Clock = std::chrono::steady_clock;
    // No deadline: the loop has no timer.
    static constexpr Clock::time_point forever = Clock::time_point::max();

    virtual ~RunLoopWaiter() = default;

    // Blocks until wake() was called (since the last wait returned), the waiter's own events
    // arrived or the deadline (the loop's next timer) has come. Runs on the loop's thread.
    virtual void wait(Clock::time_point deadline) = 0;
    // Ends a wait in progress, or makes the next one return at once. Safe from any thread.
    virtual void wake() = 0;
    // Watches the source's file descriptors in the same sleep from now on (nullptr: no more).
    // False, with nothing changed, where this waiter cannot watch file descriptors. Loop thread
    // only, not while waiting.
    virtual bool setSource(WaitSource* source) { return source == nullptr; }

protected:
    // Milliseconds from now to the deadline, rounded up so that a wait never ends early; -1 for
    // forever, as poll() and SDL_WaitEventTimeout take it.
    static int millisecondsUntil(Clock::time_point deadline)
    {
        if (deadline == forever) {
            return -1;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return left <= 0 ? 0 : left > 86'400'000 ? 86'400'000 : static_cast<int>(left);
    }
};

} // namespace Platform
