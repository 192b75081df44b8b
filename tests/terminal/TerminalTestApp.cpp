// Shows the sample page of the recording scene on the terminal display, as the platform would: the run loop
// sleeps in the display's waiter, SIGINT/SIGTERM/SIGHUP are waited for on a thread and become termination.
// Every event the scene receives is appended to the log file, one line each.
//
// Usage: terminal_test_app LOG_FILE [fail TEXT | exit TEXT]
// Typing TEXT then raises an unhandled error, or calls exit(3) with the display still attached.

#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/UnhandledError.h"
#include "device/DisplayCommit.h"
#include "device/LaunchArgumentError.h"
#include "device/terminal/TerminalDisplay.h"
#include "support/RecordingScene.h"
#include "support/SamplePage.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::string mode = argc == 4 ? argv[2] : "";
    if ((argc != 2 && argc != 4) || (argc == 4 && mode != "fail" && mode != "exit")) {
        std::fprintf(stderr, "usage: %s LOG_FILE [fail TEXT | exit TEXT]\n", argv[0]);
        return 2;
    }
    std::string text = argc == 4 ? argv[3] : "";
    Platform::UnhandledError::installTerminateHandler();

    sigset_t endings;
    sigemptyset(&endings);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&endings, signal);
    }
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    std::FILE* log = std::fopen(argv[1], "w");
    if (log == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    TestSupport::RecordingScene scene;
    TestSupport::SamplePage page(scene);
    scene.setObserver([log, mode, text](const std::string& event) {
        std::fprintf(log, "%s\n", event.c_str());
        std::fflush(log);
        if (mode == "exit" && event == "text " + text) {
            std::exit(3);
        }
    });
    if (mode == "fail") {
        scene.setFailingText(text);
    }

    std::thread([endings, &scene] {
        int signal = 0;
        sigwait(&endings, &signal);
        Platform::RunLoop::main().post([&scene] { scene.lifecycle(Device::LifecycleRequest::Terminate); });
    }).detach();

    try {
        Device::TerminalDisplay display;
        display.attach(scene);
        std::fprintf(log, "attached pid %d\n", static_cast<int>(getpid()));
        std::fflush(log);
        Platform::Log::warning("terminal test app: logged while attached");
        // What a script's dump does: standard output while the display has the screen.
        std::printf("terminal test app: printed while attached\n");
        std::fflush(stdout);
        // As the simulator runs a display: it sleeps in its waiter and commits before each wait.
        Platform::RunLoop::main().setWaiter(display.waiter());
        {
            Device::DisplayCommit commit(display);
            Platform::RunLoop::main().run();
        }
        Platform::RunLoop::main().setWaiter(nullptr);
        display.detach();
    } catch (const Device::LaunchArgumentError& error) {
        std::fprintf(stderr, "terminal test app: %s\n", error.what());
        return 2;
    }
    std::printf("terminal test app: ended normally\n");
    return 0;
}
