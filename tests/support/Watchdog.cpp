/*
 * Guards a test with a thread that waits for the destructor's signal, stops the main run loop
 * after one limit and aborts after a second.
 */
#include "support/Watchdog.h"

#include "core/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace TestSupport {

Watchdog::Watchdog(std::chrono::milliseconds limit)
    : limit_(limit), thread_([this] {
          // The waits release the mutex, so the destructor and fired() can take it meanwhile.
          std::unique_lock lock(mutex_);
          if (released_.wait_for(lock, limit_, [this] { return done_; })) {
              return;
          }
          fired_ = true;
          std::fprintf(stderr,
                       "watchdog: the test did not finish within %lld ms; stopping the main run loop\n",
                       static_cast<long long>(limit_.count()));
          Platform::RunLoop::main().stop();
          if (!released_.wait_for(lock, limit_, [this] { return done_; })) {
              std::fprintf(stderr, "watchdog: the test is still running %lld ms later; aborting\n",
                           static_cast<long long>(limit_.count()));
              std::abort();
          }
      })
{
}

Watchdog::~Watchdog()
{
    {
        // Setting done_ under the mutex means the thread cannot miss it between its check and its
        // wait.
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    released_.notify_all();
    // After the join no other thread writes fired_, so it is read without the lock.
    thread_.join();
    EXPECT_FALSE(fired_) << "the watchdog stopped the test after " << limit_.count() << " ms";
}

bool Watchdog::fired() const
{
    std::lock_guard lock(mutex_);
    return fired_;
}

} // namespace TestSupport
