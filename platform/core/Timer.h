#pragma once

#include "core/RunLoop.h"

namespace Platform {

// A timer on a run loop, cancelled when the handle goes: what it calls cannot outlive its owner.
// Made, cancelled and destroyed on the loop's thread.
class Timer
{
public:
    using Clock = RunLoop::Clock;

    // No timer.
    Timer() = default;
    // Calls work once, after delay.
    static Timer once(Clock::duration delay, RunLoop::Work work, RunLoop& loop = RunLoop::main());
    // Calls work every interval (more than zero) from one interval on.
    static Timer repeating(Clock::duration interval, RunLoop::Work work, RunLoop& loop = RunLoop::main());

    ~Timer() { cancel(); }
    Timer(Timer&& other) noexcept;
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void cancel();
    // Whether it will still call its work (a one-shot timer that ran is no longer scheduled).
    bool isScheduled() const;

private:
    Timer(RunLoop& loop, RunLoop::TimerId id) : loop_(&loop), id_(id) {}

    RunLoop* loop_ = nullptr;
    RunLoop::TimerId id_ = 0;
};

} // namespace Platform
