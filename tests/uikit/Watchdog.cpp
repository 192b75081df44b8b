/*
 * Runs a thread that waits until the destructor sets done_ or the limit passes, and in the second
 * case ends the process with status 124.
 */
#include "Watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace UIKitTest {

Watchdog::Watchdog(std::chrono::milliseconds limit)
    : thread_([this, limit] {
          std::unique_lock lock(mutex_);
          if (!finished_.wait_for(lock, limit, [this] { return done_; })) {
              std::fprintf(stderr, "watchdog: still running after %lld ms\n",
                           static_cast<long long>(limit.count()));
              // Skips destructors and atexit handlers, which could themselves wait on whatever is
              // stuck.
              std::_Exit(124);
          }
      })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    finished_.notify_one();
    thread_.join();
}

} // namespace UIKitTest
