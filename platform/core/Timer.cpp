/*
 * Wraps a run loop's timer id in a handle that owns it; a null loop_ marks a handle with nothing
 * to cancel, as after a move or cancel().
 */
#include "core/Timer.h"

#include "core/InvalidOperationError.h"

#include <utility>

namespace Platform {

Timer Timer::once(Clock::duration delay, RunLoop::Work work, RunLoop& loop)
{
    return {loop, loop.addTimer(delay, std::move(work))};
}

Timer Timer::repeating(Clock::duration interval, RunLoop::Work work, RunLoop& loop)
{
    // At zero the timer would be due again the moment it ran.
    if (interval <= Clock::duration::zero()) {
        throw InvalidOperationError("Timer::repeating: the interval must be more than zero");
    }
    return {loop, loop.addTimer(interval, std::move(work), interval)};
}

Timer::Timer(Timer&& other) noexcept
    : loop_(std::exchange(other.loop_, nullptr)), id_(std::exchange(other.id_, 0))
{
}

Timer& Timer::operator=(Timer&& other) noexcept
{
    if (this != &other) {
        // The timer held so far is cancelled first: once its id is overwritten, this handle could
        // no longer stop it.
        cancel();
        loop_ = std::exchange(other.loop_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Timer::cancel()
{
    if (loop_ != nullptr) {
        loop_->cancelTimer(id_);
        loop_ = nullptr;
    }
}

bool Timer::isScheduled() const
{
    return loop_ != nullptr && loop_->hasTimer(id_);
}

} // namespace Platform
