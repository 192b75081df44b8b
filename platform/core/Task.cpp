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
    std::vector<std::function<void()>> continuations;
};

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
    auto resumeOnMain = [handle] { RunLoop::main().post([handle] { handle.resume(); }); };
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->completed) {
            state_->continuations.push_back(std::move(resumeOnMain));
            return;
        }
    }
    // Completed since await_ready: the resumption still goes through the loop, so that it always
    // comes after this registration.
    resumeOnMain();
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

void TaskCompletionSource::complete(std::exception_ptr error)
{
    std::vector<std::function<void()>> continuations;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->completed) {
            throw InvalidOperationError("TaskCompletionSource: the task has already completed");
        }
        state_->error = std::move(error);
        state_->completed.store(true, std::memory_order_release);
        continuations.swap(state_->continuations);
    }
    for (auto& continuation : continuations) {
        continuation();
    }
}

} // namespace Platform
