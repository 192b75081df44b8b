#pragma once

#include "core/ConditionWaiter.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

// The main thread's loop of work. post() is the one way onto the main thread from anywhere.
class RunLoop
{
public:
    using Work = std::function<void()>;
    // Runs one turn of the loop: calls `turn` once, with whatever it sets up around it.
    using TurnScope = std::function<void(const std::function<void()>& turn)>;
    using Clock = RunLoopWaiter::Clock;
    using TimerId = std::uint64_t;
    using ObserverId = std::uint64_t;

    static RunLoop& main();

    // Queues work for a later turn and wakes the loop. Safe from any thread. Work posted while the
    // loop dispatches runs on a later turn, never lost, each item once.
    void post(Work work);
    // Queues work that runs once nothing posted is left to do. Loop thread only.
    void postWhenIdle(Work work);

    // Runs work on the loop's thread once delay has passed, then every interval until cancelled
    // (a zero interval: once). The loop sleeps until the earliest timer; without timers it sleeps
    // until woken. A timer is due work: it runs before idle work. Loop thread only (see Timer).
    TimerId addTimer(Clock::duration delay, Work work, Clock::duration interval = Clock::duration::zero());
    // Nothing more of that timer runs, even if it is due in the current turn. Unknown ids are fine.
    void cancelTimer(TimerId id);
    bool hasTimer(TimerId id) const { return timers_.count(id) != 0; }

    // Runs observer whenever the loop has done what was due and is about to wait, or to run idle
    // work (a script's next step), which runs only where the loop would otherwise wait: the
    // moment a display commits the changes of the turns before to the screen. Loop thread only.
    ObserverId addBeforeWaitingObserver(Work observer);
    // That observer runs no more, even if it was about to. Unknown ids are fine.
    void removeObserver(ObserverId id);

    // Dispatches and waits until stop(). The calling thread is the loop's thread from here on.
    void run();
    // Ends run() after the current item. Safe from any thread.
    void stop();
    // Dispatches until nothing posted is left (idle work included), without waiting.
    void runUntilIdle();

    // The waiter used while idle; nullptr restores the default. Loop thread only, not while waiting.
    void setWaiter(RunLoopWaiter* waiter);
    // Wraps every turn from here on, e.g. in an autorelease pool drained at the turn's end, as the
    // platform's applications do. Empty: turns run bare. Loop thread only, not while dispatching.
    void setTurnScope(TurnScope scope) { turnScope_ = std::move(scope); }
    // Wakes the loop without posting work, e.g. after input arrived for the waiter.
    void wake();

    bool isLoopThread() const;
    bool isRunning() const { return running_; }

private:
    struct TimerEntry
    {
        Clock::time_point deadline;
        Clock::duration interval;
        // Shared, so that a timer that cancels itself is not destroyed while it runs.
        std::shared_ptr<Work> work;
    };

    // Runs one turn: the timers that are due and everything posted before it started, then idle
    // work if nothing else is. Returns false when there was nothing to do.
    bool dispatchTurn();
    // Runs the timers due by now; false when none was.
    bool fireDueTimers();
    Clock::time_point nextDeadline() const;
    void dispatch(std::deque<Work>& batch);
    static void perform(Work& work);
    void beforeWaiting();

    std::mutex mutex_;
    std::deque<Work> queue_;
    std::deque<Work> idle_;
    TurnScope turnScope_;
    // Touched on the loop's thread only.
    std::map<TimerId, TimerEntry> timers_;
    TimerId lastTimer_ = 0;
    std::map<ObserverId, std::shared_ptr<Work>> observers_;
    ObserverId lastObserver_ = 0;
    ConditionWaiter defaultWaiter_;
    std::atomic<RunLoopWaiter*> waiter_{&defaultWaiter_};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> running_{false};
    std::atomic<std::thread::id> thread_{};
};

} // namespace Platform
