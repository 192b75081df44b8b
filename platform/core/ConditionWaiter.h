#pragma once

#include "core/RunLoopWaiter.h"

#include <condition_variable>
#include <mutex>

namespace Platform {

// The default waiter: sleeps on a condition variable until woken or the deadline.
class ConditionWaiter : public RunLoopWaiter
{
public:
    void wait(Clock::time_point deadline) override;
    void wake() override;

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool pending_ = false;
};

} // namespace Platform
