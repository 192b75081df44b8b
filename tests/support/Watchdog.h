#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace TestSupport {

// Makes a test that waits fail instead of hanging. After the limit it says so on standard error
// and stops the main run loop, so that a test inside run() comes back (and fails: the watchdog
// fails the test when it goes); if the test still has not let it go after another limit, it aborts
// the process. A thread started after it (its own included) has the signal mask of its creator.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::milliseconds limit = std::chrono::seconds(10));
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Whether the limit passed and the main run loop was stopped.
    bool fired() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool done_ = false;
    bool fired_ = false;
    std::chrono::milliseconds limit_;
    std::thread thread_;
};

} // namespace TestSupport
