#include "core/ConditionWaiter.h"

namespace Platform {

void ConditionWaiter::wait()
{
    std::unique_lock lock(mutex_);
    woken_.wait(lock, [this] { return pending_; });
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
