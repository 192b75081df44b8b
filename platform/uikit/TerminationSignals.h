#pragma once

#include <atomic>
#include <csignal>
#include <thread>

namespace UIKit {

// SIGINT, SIGTERM and SIGHUP end the app through termination instead of killing it: they are
// blocked and waited for on a thread of their own, which asks the main run loop to terminate the
// shared application. Construct it on the main thread before any other thread starts, so that
// every thread inherits the blocked signals.
class TerminationSignals
{
public:
    TerminationSignals();
    // Stops the waiting thread and gives the calling thread its previous signal mask back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void waitForSignals();

    sigset_t signals_;
    sigset_t previousMask_;
    std::atomic<bool> stopping_{false};
    std::thread waiter_;
};

} // namespace UIKit
