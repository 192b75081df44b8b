#pragma once

#include "core/RunLoop.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace DeviceTest {

// Makes a run-loop test fail instead of hanging: after the limit it stops the main run loop (the
// test then sees fired()); if even that does not bring the loop back, it aborts the process.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::seconds limit = std::chrono::seconds(10))
        : thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (cancelled_.wait_for(lock, limit, [this] { return done_; })) {
                  return;
              }
              fired_ = true;
              Platform::RunLoop::main().stop();
              if (!cancelled_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fputs("watchdog: the run loop did not come back\n", stderr);
                  std::abort();
              }
          })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cancelled_.notify_all();
        thread_.join();
    }

    bool fired() const
    {
        std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cancelled_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

} // namespace DeviceTest
