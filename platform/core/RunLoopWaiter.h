#pragma once

namespace Platform {

class WaitSource;

// How the run loop sleeps when it has nothing to do. A display replaces the default with its own
// event wait (SDL's, a terminal's poll), so that input wakes the loop as posted work does.
class RunLoopWaiter
{
public:
    virtual ~RunLoopWaiter() = default;

    // Blocks until wake() was called (since the last wait returned) or the waiter's own events
    // arrived. Runs on the loop's thread.
    virtual void wait() = 0;
    // Ends a wait in progress, or makes the next one return at once. Safe from any thread.
    virtual void wake() = 0;
    // The loop has gone idle and is about to run idle work (a script's next step): a display
    // shows what changed, so that each step can be seen. Runs on the loop's thread.
    virtual void idle() {}
    // Watches the source's file descriptors in the same sleep from now on (nullptr: no more).
    // False, with nothing changed, where this waiter cannot watch file descriptors. Loop thread
    // only, not while waiting.
    virtual bool setSource(WaitSource* source) { return source == nullptr; }
};

} // namespace Platform
