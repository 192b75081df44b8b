#include "uikit/TerminationSignals.h"

#include "core/InvalidOperationError.h"
#include "core/RunLoop.h"
#include "device/LifecycleRequest.h"
#include "uikit/UIApplication.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace UIKit {

namespace {

constexpr int terminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The process's one pipe from the handler to the waiting thread; never closed, so that a handler
// running at any moment writes into it and nowhere else. Both ends never block.
struct SignalPipe
{
    int read = -1;
    int write = -1;
};

const SignalPipe& signalPipe()
{
    static const SignalPipe pipe = [] {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            throw Platform::InvalidOperationError("TerminationSignals: cannot make the signal pipe: " +
                                                  std::string(std::strerror(errno)));
        }
        return SignalPipe{fds[0], fds[1]};
    }();
    return pipe;
}

std::atomic<int> handlerPipe{-1};

void onTerminationSignal(int signal)
{
    const int saved = errno;
    char byte = static_cast<char>(signal);
    // A full pipe already holds the news.
    [[maybe_unused]] ssize_t n = ::write(handlerPipe.load(), &byte, 1);
    errno = saved;
}

// The last signal that was waiting in the pipe, 0 for none (the stop byte); empties it.
int drain(int fd)
{
    int last = 0;
    char bytes[64];
    ssize_t n;
    while ((n = ::read(fd, bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < n; ++i) {
            last = bytes[i] != 0 ? bytes[i] : last;
        }
    }
    return last;
}

const char* nameOf(int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
}

// The main thread is held (a library blocked or spinning in a call that never returns): the
// process ends here, with what standard output holds unless the held thread is writing it.
[[noreturn]] void endAtOnce(int signal, bool launched)
{
    if (ftrylockfile(stdout) == 0) {
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
    if (launched) {
        const std::string line = std::string(program_invocation_short_name) + ": " + nameOf(signal) +
                                 ": the app's main thread did not answer within " +
                                 std::to_string(TerminationSignals::grace.count()) +
                                 " ms; it ends without terminating\n";
        [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    }
    _exit(0);
}

} // namespace

TerminationSignals::TerminationSignals()
{
    const SignalPipe& pipe = signalPipe();
    // What arrived while no one listened (an earlier instance's end) is not for this one.
    drain(pipe.read);
    handlerPipe = pipe.write;
    struct sigaction action
    {
    };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : terminationSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    // Interrupted system calls of the thread that takes the signal go on.
    action.sa_flags = SA_RESTART;
    for (int signal : terminationSignals) {
        if (sigaction(signal, &action, nullptr) != 0) {
            throw Platform::InvalidOperationError("TerminationSignals: cannot handle signal " +
                                                  std::to_string(signal) + ": " + std::strerror(errno));
        }
    }
    waiter_ = std::thread([this] { waitForSignals(); });
}

TerminationSignals::~TerminationSignals()
{
    stopping_ = true;
    char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(signalPipe().write, &byte, 1);
    waiter_.join();
}

void TerminationSignals::waitForSignals()
{
    using Clock = std::chrono::steady_clock;
    const int fd = signalPipe().read;
    int pending = 0; // the signal of a request not yet taken
    Clock::time_point deadline;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, pending != 0 ? static_cast<int>(std::max<long>(left.count(), 0)) : -1) < 0 &&
            errno != EINTR) {
            return;
        }
        const int signal = drain(fd);
        if (stopping_) {
            return;
        }
        if (pending != 0 && !*taken_ && Clock::now() >= deadline) {
            endAtOnce(pending, *launched_);
        }
        if (signal == 0) {
            continue;
        }
        if (pending == 0) {
            pending = signal;
            deadline = Clock::now() + grace;
        }
        // One request for however many signals came together; the request itself ends the app once.
        Platform::RunLoop::main().post([taken = taken_] {
            *taken = true;
            UIApplication* application = UIApplication::shared();
            if (application != nullptr && application->state() != UIApplication::State::NotRunning) {
                application->handle(Device::LifecycleRequest::Terminate);
            } else {
                Platform::RunLoop::main().stop();
            }
        });
    }
}

} // namespace UIKit
