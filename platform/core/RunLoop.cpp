#include "core/RunLoop.h"

#include "core/UnhandledError.h"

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
            waiter_.load()->wait();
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

bool RunLoop::isLoopThread() const
{
    return thread_.load() == std::this_thread::get_id();
}

bool RunLoop::dispatchTurn()
{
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
        waiter_.load()->idle();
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

void RunLoop::perform(Work& work)
{
    try {
        work();
    } catch (...) {
        UnhandledError::raise(std::current_exception());
    }
}

} // namespace Platform
