#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace UIKitTest {

// Ends the test process with a failure if it is still alive after the limit, so that a run loop
// that never stops fails the test instead of hanging it.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::milliseconds limit = std::chrono::seconds(10));
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace UIKitTest
