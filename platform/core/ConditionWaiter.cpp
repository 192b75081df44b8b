/*
 * Passes wakes to a sleeping thread through a flag under a mutex, so an early wake still ends the
 * next wait.
 */
#include "core/ConditionWaiter.h"

namespace Platform {

void ConditionWaiter::wait(Clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    if (deadline == forever) {
        woken_.wait(lock, [this] { return pending_; });
    } else {
        woken_.wait_until(lock, deadline, [this] { return pending_; });
    }
    // Several wakes before this point count as one.
    pending_ = false;
}

void ConditionWaiter::wake()
{
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
    }
    woken_.notify_one();
}

} // namespace Platform
