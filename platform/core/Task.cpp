/*
 * Joins a producer and the coroutines awaiting it through one shared state. An await either finds
 * the task completed or leaves its handle in the state's list. Completion takes that list and
 * posts each handle to the main run loop, where the coroutine resumes and picks up the error.
 * Abandoning destroys the listed frames instead.
 */
#include "core/Task.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "core/RunLoop.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Platform {

struct Task::State
{
    std::mutex mutex;
    std::atomic<bool> completed{false};
    std::exception_ptr error;
    // The coroutines awaiting completion.
    std::vector<std::coroutine_handle<>> awaiting;
};

namespace {

void resumeOnMain(std::coroutine_handle<> handle)
{
    RunLoop::main().post([handle] { handle.resume(); });
}

} // namespace

bool Task::isCompleted() const
{
    return state_->completed.load(std::memory_order_acquire);
}

bool Task::Awaiter::await_ready() const noexcept
{
    return state_->completed.load(std::memory_order_acquire);
}

void Task::Awaiter::await_suspend(std::coroutine_handle<> handle) const
{
    {
        std::lock_guard lock(state_->mutex);
        // Checked again under the mutex that complete() holds while it sets the flag and takes the
        // list, so a handle is either in that list or posted below, not lost between the two.
        if (!state_->completed) {
            state_->awaiting.push_back(handle);
            return;
        }
    }
    // Completed since await_ready: the resumption still goes through the loop, so that it always
    // comes after this registration.
    resumeOnMain(handle);
}

void Task::Awaiter::await_resume() const
{
    // Completed, so the error no longer changes.
    if (state_->error) {
        std::rethrow_exception(state_->error);
    }
}

TaskCompletionSource::TaskCompletionSource() : state_(std::make_shared<Task::State>()) {}

void TaskCompletionSource::setResult()
{
    complete(nullptr);
}

void TaskCompletionSource::setError(std::exception_ptr error)
{
    if (!error) {
        throw MissingArgumentError("TaskCompletionSource::setError: the error is missing");
    }
    complete(std::move(error));
}

void TaskCompletionSource::abandon()
{
    // Taken out under the lock but destroyed after it: destroying a frame runs its locals'
    // destructors, which may come back to this task and lock the mutex again.
    std::vector<std::coroutine_handle<>> awaiting;
    {
        std::lock_guard lock(state_->mutex);
        awaiting.swap(state_->awaiting);
    }
    for (auto handle : awaiting) {
        handle.destroy();
    }
}

void TaskCompletionSource::complete(std::exception_ptr error)
{
    std::vector<std::coroutine_handle<>> awaiting;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->completed) {
            throw InvalidOperationError("TaskCompletionSource: the task has already completed");
        }
        // Written before the release store, so whoever reads completed as true with acquire sees
        // the error without locking.
        state_->error = std::move(error);
        state_->completed.store(true, std::memory_order_release);
        awaiting.swap(state_->awaiting);
    }
    for (auto handle : awaiting) {
        resumeOnMain(handle);
    }
}

} // namespace Platform
