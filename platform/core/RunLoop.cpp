#include "core/RunLoop.h"

#include "core/UnhandledError.h"

#include <algorithm>

namespace Platform {

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::post(Work work)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    waiter_.load()->wake();
}

void RunLoop::postWhenIdle(Work work)
{
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(work));
}

void RunLoop::run()
{
    thread_ = std::this_thread::get_id();
    running_ = true;
    stopRequested_ = false;
    while (!stopRequested_) {
        if (!dispatchTurn() && !stopRequested_) {
            beforeWaiting();
            waiter_.load()->wait(nextDeadline());
        }
    }
    stopRequested_ = false;
    running_ = false;
}

void RunLoop::stop()
{
    stopRequested_ = true;
    waiter_.load()->wake();
}

void RunLoop::runUntilIdle()
{
    thread_ = std::this_thread::get_id();
    while (dispatchTurn()) {
    }
}

void RunLoop::setWaiter(RunLoopWaiter* waiter)
{
    waiter_ = waiter != nullptr ? waiter : &defaultWaiter_;
    // Work posted before the switch must still wake the new waiter.
    waiter_.load()->wake();
}

void RunLoop::wake()
{
    waiter_.load()->wake();
}

RunLoop::TimerId RunLoop::addTimer(Clock::duration delay, Work work, Clock::duration interval)
{
    const TimerId id = ++lastTimer_;
    timers_.emplace(id, TimerEntry{Clock::now() + delay, std::max(interval, Clock::duration::zero()),
                                   std::make_shared<Work>(std::move(work))});
    return id;
}

void RunLoop::cancelTimer(TimerId id)
{
    timers_.erase(id);
}

RunLoop::Clock::time_point RunLoop::nextDeadline() const
{
    Clock::time_point next = RunLoopWaiter::forever;
    for (const auto& [id, timer] : timers_) {
        next = std::min(next, timer.deadline);
    }
    return next;
}

bool RunLoop::fireDueTimers()
{
    const Clock::time_point now = Clock::now();
    std::vector<TimerId> due;
    for (const auto& [id, timer] : timers_) {
        if (timer.deadline <= now) {
            due.push_back(id);
        }
    }
    // In the order they became due; a timer cancelled by one that ran before it does not run.
    std::sort(due.begin(), due.end(),
              [this](TimerId a, TimerId b) { return timers_.at(a).deadline < timers_.at(b).deadline; });
    for (TimerId id : due) {
        auto found = timers_.find(id);
        if (found == timers_.end() || stopRequested_) {
            continue;
        }
        std::shared_ptr<Work> work = found->second.work;
        if (found->second.interval == Clock::duration::zero()) {
            timers_.erase(found);
        } else {
            // A loop that was kept busy skips the ticks it missed rather than running them in a burst.
            TimerEntry& timer = found->second;
            timer.deadline += timer.interval;
            if (timer.deadline <= now) {
                timer.deadline = now + timer.interval;
            }
        }
        perform(*work);
    }
    return !due.empty();
}

bool RunLoop::isLoopThread() const
{
    return thread_.load() == std::this_thread::get_id();
}

bool RunLoop::dispatchTurn()
{
    if (!timers_.empty() && nextDeadline() <= Clock::now()) {
        if (turnScope_) {
            turnScope_([&] { fireDueTimers(); });
        } else {
            fireDueTimers();
        }
        return true;
    }
    std::deque<Work> batch;
    bool idle = false;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
        if (batch.empty() && !idle_.empty()) {
            batch.push_back(std::move(idle_.front()));
            idle_.pop_front();
            idle = true;
        }
    }
    if (batch.empty()) {
        return false;
    }
    if (idle) {
        beforeWaiting();
    }
    if (turnScope_) {
        turnScope_([&] { dispatch(batch); });
    } else {
        dispatch(batch);
    }
    return true;
}

void RunLoop::dispatch(std::deque<Work>& batch)
{
    while (!batch.empty()) {
        Work work = std::move(batch.front());
        batch.pop_front();
        perform(work);
        if (stopRequested_) {
            // What this turn did not reach runs on the next one, before anything posted later.
            std::lock_guard lock(mutex_);
            queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()),
                          std::make_move_iterator(batch.end()));
            break;
        }
    }
}

RunLoop::ObserverId RunLoop::addBeforeWaitingObserver(Work observer)
{
    const ObserverId id = ++lastObserver_;
    observers_.emplace(id, std::make_shared<Work>(std::move(observer)));
    return id;
}

void RunLoop::removeObserver(ObserverId id)
{
    observers_.erase(id);
}

void RunLoop::beforeWaiting()
{
    // In the order they were added; one removed by another before its call is not called, one
    // added during the pass waits for the next. Found again after each call, which may change the
    // map: no copy of the ids on every wake.
    const ObserverId last = lastObserver_;
    for (auto it = observers_.begin(); it != observers_.end() && it->first <= last;) {
        const ObserverId id = it->first;
        // Kept alive through its call, in which it may remove itself.
        std::shared_ptr<Work> observer = it->second;
        perform(*observer);
        it = observers_.upper_bound(id);
    }
}

void RunLoop::perform(Work& work)
{
    try {
        work();
    } catch (...) {
        UnhandledError::raise(std::current_exception());
    }
}

} // namespace Platform
