#include "uikit/TerminationSignals.h"

#include "core/InvalidOperationError.h"
#include "core/RunLoop.h"
#include "device/LifecycleRequest.h"
#include "uikit/UIApplication.h"

#include <cstring>
#include <pthread.h>
#include <string>

namespace UIKit {

TerminationSignals::TerminationSignals()
{
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    sigaddset(&signals_, SIGHUP);
    if (int error = pthread_sigmask(SIG_BLOCK, &signals_, &previousMask_); error != 0) {
        throw Platform::InvalidOperationError("TerminationSignals: cannot block the termination signals: " +
                                              std::string(std::strerror(error)));
    }
    waiter_ = std::thread([this] { waitForSignals(); });
}

TerminationSignals::~TerminationSignals()
{
    stopping_ = true;
    // Directed at the waiting thread, which has it blocked: it ends the wait, never the process.
    pthread_kill(waiter_.native_handle(), SIGHUP);
    waiter_.join();
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void TerminationSignals::waitForSignals()
{
    for (;;) {
        int signal = 0;
        if (sigwait(&signals_, &signal) != 0 || stopping_) {
            return;
        }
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
