#include "uikit/TerminationSignals.h"

#include "core/InvalidOperationError.h"
#include "core/RunLoop.h"
#include "device/LifecycleRequest.h"
#include "uikit/UIApplication.h"

#include <cerrno>
#include <csignal>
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

void onTerminationSignal(int)
{
    const int saved = errno;
    char byte = 1;
    // A full pipe already holds the news.
    [[maybe_unused]] ssize_t n = ::write(handlerPipe.load(), &byte, 1);
    errno = saved;
}

// Whether anything was waiting in the pipe; empties it.
bool drain(int fd)
{
    bool any = false;
    char bytes[64];
    ssize_t n;
    while ((n = ::read(fd, bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR)) {
        any = any || n > 0;
    }
    return any;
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
}

TerminationSignals::~TerminationSignals()
{
    if (!waiter_.joinable()) {
        return;
    }
    stopping_ = true;
    char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(signalPipe().write, &byte, 1);
    waiter_.join();
}

void TerminationSignals::listen()
{
    if (!waiter_.joinable()) {
        waiter_ = std::thread([this] { waitForSignals(); });
    }
}

void TerminationSignals::waitForSignals()
{
    const int fd = signalPipe().read;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0 && errno != EINTR) {
            return;
        }
        const bool signalled = drain(fd);
        if (stopping_) {
            return;
        }
        if (!signalled) {
            continue;
        }
        // One request for however many signals came together; the request itself ends the app once.
        Platform::RunLoop::main().post([] {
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
