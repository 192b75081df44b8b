#pragma once

#include <coroutine>
#include <exception>
#include <memory>

namespace Platform {

class TaskCompletionSource;

// An asynchronous operation without a result. It completes once, with an error if it failed.
// Copies share the one state. `co_await task` continues on the main run loop's thread.
class Task
{
    struct State;

public:
    // Safe from any thread.
    bool isCompleted() const;

    class Awaiter
    {
    public:
        // An already completed task continues at once, inside the same call, registering nothing.
        bool await_ready() const noexcept;
        // Resumes the coroutine on RunLoop::main() once the task has completed, exactly once.
        void await_suspend(std::coroutine_handle<> handle) const;
        // Rethrows the task's error.
        void await_resume() const;

    private:
        friend class Task;
        explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    Awaiter operator co_await() const { return Awaiter(state_); }

private:
    friend class TaskCompletionSource;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

// The producer's side of a Task.
class TaskCompletionSource
{
public:
    TaskCompletionSource();

    Task task() const { return Task(state_); }

    // Each completes the task; a second completion raises InvalidOperationError. Safe from any thread.
    void setResult();
    // A null error raises MissingArgumentError.
    void setError(std::exception_ptr error);
    // The task will never complete: the coroutines waiting on it are destroyed without resuming,
    // which frees their frames. Later awaits wait for ever, as on a task nobody completes.
    void abandon();

private:
    void complete(std::exception_ptr error);

    std::shared_ptr<Task::State> state_;
};

} // namespace Platform
