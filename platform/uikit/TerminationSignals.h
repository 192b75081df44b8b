#pragma once

#include <atomic>
#include <thread>

namespace UIKit {

// SIGINT, SIGTERM and SIGHUP end the app through termination instead of killing it. Their handler
// only writes a byte into a pipe that a thread of its own waits on, which asks the main run loop
// to terminate the shared application: any number of them, in any order, end the app once.
// Nothing is blocked, so every thread and every child process keeps the signal mask the process
// was given (and a child's exec gives it the default actions back).
class TerminationSignals
{
public:
    // Takes the signals over; what comes is kept in the pipe until listen() starts the thread.
    TerminationSignals();
    // Stops the waiting thread. The handler stays: a signal that comes while the process ends is
    // swallowed rather than allowed to kill it with another status.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Starts the waiting thread, once; the signals that came before are handled then. The program
    // starts it as late as it can: from the first thread on, glibc locks every stdio call, and
    // Xlib reads its half-megabyte Compose file a character at a time when the window opens.
    void listen();

private:
    void waitForSignals();

    std::atomic<bool> stopping_{false};
    std::thread waiter_;
};

} // namespace UIKit
