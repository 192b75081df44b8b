#include "device/Simulator.h"

#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/WaitSources.h"
#include "device/AccessibilityBusWatch.h"
#include "device/AccessibilityModule.h"
#include "device/DisplayChoice.h"
#include "device/HeadlessDisplay.h"
#include "device/Script.h"
#include "device/ScriptRunner.h"

#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace Device {

namespace {

// Reads the script on a thread of its own while the main run loop runs, so that what the loop is
// asked meanwhile (a termination signal) is not held up by a read that may never end: a pipe that
// nobody writes to, a FIFO that nobody opens. nullopt when the loop was stopped before the script
// was there; the reader is then left to the end of the process.
std::optional<Script> readWhileTheLoopRuns(const std::string& path)
{
    struct Outcome
    {
        std::mutex mutex;
        std::optional<Script> script;
        std::exception_ptr error;
        bool done = false;
        // Loop thread only: once configure() has its outcome, a late wake-up must not stop the app.
        bool taken = false;
    };
    auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, path] {
        std::optional<Script> script;
        std::exception_ptr error;
        try {
            script = Script::read(path);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(outcome->mutex);
            outcome->script = std::move(script);
            outcome->error = error;
            outcome->done = true;
        }
        Platform::RunLoop::main().post([outcome] {
            if (!outcome->taken) {
                Platform::RunLoop::main().stop();
            }
        });
    }).detach();
    Platform::RunLoop::main().run();
    outcome->taken = true;
    std::lock_guard lock(outcome->mutex);
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
    return outcome->done ? std::move(outcome->script) : std::nullopt;
}

} // namespace

struct Simulator::State
{
    std::unique_ptr<Display> display = std::make_unique<HeadlessDisplay>();
    std::optional<Script> script;
    std::unique_ptr<ScriptRunner> runner;
    std::string programName;
    std::optional<bool> accessibility;
    std::unique_ptr<AccessibilityBusWatch> busWatch;
    std::unique_ptr<AccessibilityBridge> bridge;
    // The watch's and the bridge's messages, which the display's waiter polls with its events.
    Platform::WaitSources busSources;
    std::optional<int> clock;
    bool attached = false;
};

// The main loop is made first so that it is destroyed after the simulator, whose runner and
// display hold on to it: an exit() from inside the loop (a library's) destroys them in that order.
Simulator::Simulator() : state_(std::make_unique<State>())
{
    Platform::RunLoop::main();
}

Simulator::~Simulator() = default;

Simulator& Simulator::shared()
{
    static Simulator simulator;
    return simulator;
}

bool Simulator::configure(const LaunchArguments& arguments, const std::function<void()>& beforeWaiting)
{
    // The script first: a script that cannot be used must not cost opening a window. A regular
    // file is read here, on the main thread.
    std::optional<Script> script;
    if (arguments.script) {
        script = Script::readIfRegularFile(*arguments.script);
        if (!script) {
            if (beforeWaiting) {
                beforeWaiting();
            }
            script = readWhileTheLoopRuns(*arguments.script);
        }
        if (!script) {
            return false;
        }
    }
    std::unique_ptr<Display> display = DisplayChoice::make(arguments);
    stop();
    state_->display = std::move(display);
    state_->script = std::move(script);
    state_->programName = arguments.programName;
    state_->accessibility = arguments.accessibility;
    state_->clock = arguments.clock;
    return true;
}

std::optional<int> Simulator::fixedClock() const
{
    return state_->clock;
}

int Simulator::exitStatus() const
{
    return exitStatus_ != 0 ? exitStatus_ : state_->display->exitStatus();
}

Display& Simulator::display()
{
    return *state_->display;
}

void Simulator::start(Scene& scene)
{
    stop();
    state_->display->attach(scene);
    state_->attached = true;
    Platform::RunLoop::main().setWaiter(state_->display->waiter());
    publish(scene);
    if (state_->script) {
        state_->runner = std::make_unique<ScriptRunner>(
            *state_->script, scene, *state_->display, [this](int status) { setExitStatus(status); },
            ScriptRunner::standardOutput, state_->programName);
        state_->runner->start();
    }
}

void Simulator::stop()
{
    // Stopping may be reached from the runner's own request to terminate the scene; the runner
    // touches nothing of itself after that request, so it may go here.
    state_->runner.reset();
    if (state_->bridge || state_->busWatch) {
        state_->display->waiter()->setSource(nullptr);
        leave();
        unwatch();
    }
    if (state_->attached) {
        state_->attached = false;
        Platform::RunLoop::main().setWaiter(nullptr);
        state_->display->detach();
    }
}

void Simulator::publish(Scene& scene)
{
    if (state_->accessibility == false || !state_->display->isDesktopWindow()) {
        // Says why where it was asked for; loads nothing.
        AccessibilityModule::open(state_->accessibility, *state_->display, scene, state_->programName);
        return;
    }
    // Each change is acted on at the run loop's next turn, outside the wait that heard it; a
    // change heard once the app was given back is nobody's.
    state_->busWatch = AccessibilityBusWatch::open([this, &scene, state = state_.get()](bool there) {
        Platform::RunLoop::main().post([this, &scene, state, there] {
            if (state_.get() == state && state->busWatch) {
                there ? join(scene) : leave();
            }
        });
    });
    const char* announced = std::getenv("AT_SPI_BUS_ADDRESS");
    const bool there =
        (announced != nullptr && *announced != '\0') || (state_->busWatch && state_->busWatch->isThere());
    if (state_->busWatch) {
        state_->busSources.add(*state_->busWatch);
    }
    if (state_->accessibility == true || there) {
        join(scene);
    }
    if (state_->busSources.empty()) {
        return;
    }
    if (!state_->display->waiter()->setSource(&state_->busSources)) {
        Platform::Log::warning("accessibility: the " + state_->display->name() +
                               " display cannot wait for the accessibility bus with its own events; "
                               "nothing is published");
        leave();
        unwatch();
    }
}

void Simulator::join(Scene& scene)
{
    if (state_->bridge) {
        return;
    }
    state_->bridge = AccessibilityModule::open(true, *state_->display, scene, state_->programName);
    if (!state_->bridge) {
        return;
    }
    state_->busSources.add(state_->bridge->waitSource());
    state_->display->setKeySnooper(
        [bridge = state_->bridge.get()](const KeyStroke& stroke) { return bridge->keyStroke(stroke); });
}

void Simulator::unwatch()
{
    if (state_->busWatch) {
        state_->busSources.remove(*state_->busWatch);
        state_->busWatch.reset();
    }
}

void Simulator::leave()
{
    if (state_->bridge) {
        state_->display->setKeySnooper(nullptr);
        state_->busSources.remove(state_->bridge->waitSource());
        state_->bridge.reset();
    }
}

void Simulator::reset()
{
    stop();
    state_ = std::make_unique<State>();
    exitStatus_ = 0;
}

} // namespace Device
