/*
 * Calls the function from a worker thread that waits on a condition variable, so destruction cuts
 * the current interval short instead of sitting it out.
 */
#include "device/Ticker.h"

namespace Device {

Ticker::Ticker(std::chrono::milliseconds interval, std::function<void()> tick)
    : thread_([this, interval, tick = std::move(tick)] {
          std::unique_lock lock(mutex_);
          while (!stopped_.wait_for(lock, interval, [this] { return stopping_; })) {
              tick();
          }
      })
{
}

Ticker::~Ticker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    thread_.join();
}

} // namespace Device
