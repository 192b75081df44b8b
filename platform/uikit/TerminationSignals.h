#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace UIKit {

// SIGINT, SIGTERM and SIGHUP end the app through termination instead of killing it. Their handler
// only writes the signal's number into a pipe that a thread of its own waits on, which asks the
// main run loop to terminate the shared application: any number of them, in any order, end the
// app once. The program takes them over at its load, before main's first instruction, so that
// nothing the launch waits on (a bus, a display, a script that never comes) can hold the app: a
// request the main thread has not taken within `grace` ends the process at once, with status 0.
// Nothing is blocked, so every thread and every child process keeps the signal mask the process
// was given (and a child's exec gives it the default actions back).
class TerminationSignals
{
public:
    static constexpr std::chrono::milliseconds grace{500};

    // Takes the signals over and starts the waiting thread; what came before is handled then.
    TerminationSignals();
    // Stops the waiting thread. The handler stays: a signal that comes while the process ends is
    // swallowed rather than allowed to kill it with another status.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The app has launched and its run loop runs: a request cut short from here on skips a
    // termination, which is said on standard error (before, nothing had launched to be lost).
    void launched() { launched_->store(true); }

private:
    void waitForSignals();

    std::atomic<bool> stopping_{false};
    // Shared with the requests posted to the run loop, which may run after this is gone.
    std::shared_ptr<std::atomic<bool>> taken_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> launched_ = std::make_shared<std::atomic<bool>>(false);
    std::thread waiter_;
};

} // namespace UIKit
