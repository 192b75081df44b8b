#include "uikit/UIApplicationMain.h"

#include "core/InvalidOperationError.h"
#include "core/Locale.h"
#include "core/RunLoop.h"
#include "core/StandardStreams.h"
#include "core/UnhandledError.h"
#include "device/LaunchArgumentError.h"
#include "device/LaunchArguments.h"
#include "device/Simulator.h"
#include "objc/AutoreleasePool.h"
#include "objc/Instance.h"
#include "uikit/TerminationSignals.h"
#include "uikit/UIApplication.h"
#include "uikit/WindowScene.h"

#include <cstdio>
#include <cstdlib>

namespace UIKit {

namespace {

// Taken over at the program's load, before main's first instruction: the signals end the app from
// then on, whatever the launch waits for.
TerminationSignals& processSignals()
{
    static TerminationSignals signals = [] {
        // First, so that the signals' pipe takes no number of a closed standard stream.
        Platform::StandardStreams::prepare();
        return TerminationSignals();
    }();
    return signals;
}
[[maybe_unused]] const bool signalsTakenAtLoad = (processSignals(), true);

// Settles locale, display and script from the arguments, or ends the process before launching.
void configureDevice(const std::vector<std::string>& arguments)
{
    try {
        auto launch = Device::LaunchArguments::parse(arguments);
        if (launch.help) {
            std::fputs(Device::LaunchArguments::usage(launch.programName).c_str(), stdout);
            std::exit(0);
        }
        if (launch.version) {
            std::fputs(Device::LaunchArguments::versionLine().c_str(), stdout);
            std::exit(0);
        }
        if (launch.locale) {
            Platform::Locale::setCurrent(*launch.locale);
        }
        if (!Device::Simulator::shared().configure(launch)) {
            // A termination signal came while the script was being read: the app ends unlaunched,
            // as it would have ended launched. The script's reader may still be blocked in a read.
            std::fflush(nullptr);
            std::_Exit(0);
        }
    } catch (const Device::LaunchArgumentError& error) {
        std::fprintf(stderr, "%s: %s\n", Device::LaunchArguments::programNameOf(arguments).c_str(),
                     error.what());
        std::exit(2);
    }
}

} // namespace

int UIApplicationMain(int argc, char* argv[], const char* principalClassName, const char* delegateClassName)
{
    return UIApplicationMain(argc, std::vector<std::string>(argv, argv + argc), principalClassName,
                             delegateClassName);
}

int UIApplicationMain(int argc, const std::vector<std::string>& argv, const char* principalClassName,
                      const char* delegateClassName)
{
    // First, before anything opens a file where a closed standard stream would be.
    Platform::StandardStreams::prepare();
    Platform::UnhandledError::installTerminateHandler();
    try {
        if (argc < 0 || static_cast<std::size_t>(argc) > argv.size()) {
            throw Platform::InvalidOperationError("UIApplicationMain: argument count " +
                                                  std::to_string(argc) + " does not fit the " +
                                                  std::to_string(argv.size()) + " arguments given");
        }
        std::vector<std::string> arguments(argv.begin(), argv.begin() + argc);
        configureDevice(arguments);

        UIApplication* application = UIApplication::launch(principalClassName, delegateClassName, ObjC::nil);
        WindowScene scene([application](Device::LifecycleRequest request) { application->handle(request); });
        Device::Simulator::shared().start(scene);
        processSignals().launched();
        // What a turn autoreleases is released at its end, not kept in main's pool until exit.
        Platform::RunLoop::main().setTurnScope([](const std::function<void()>& turn) {
            ObjC::AutoreleasePool pool;
            turn();
        });
        Platform::RunLoop::main().run();
        Platform::RunLoop::main().setTurnScope(nullptr);
        Device::Simulator::shared().stop();
    } catch (...) {
        Platform::UnhandledError::raise(std::current_exception());
    }
    std::fflush(stdout);
    if (int status = Device::Simulator::shared().exitStatus(); status != 0) {
        std::exit(status);
    }
    return 0;
}

} // namespace UIKit
