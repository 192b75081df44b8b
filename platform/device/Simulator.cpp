#include "device/Simulator.h"

#include "core/RunLoop.h"
#include "device/DisplayChoice.h"
#include "device/HeadlessDisplay.h"
#include "device/Script.h"
#include "device/ScriptRunner.h"

#include <optional>

namespace Device {

struct Simulator::State
{
    std::unique_ptr<Display> display = std::make_unique<HeadlessDisplay>();
    std::optional<Script> script;
    std::unique_ptr<ScriptRunner> runner;
    bool attached = false;
};

Simulator::Simulator() : state_(std::make_unique<State>()) {}

Simulator::~Simulator() = default;

Simulator& Simulator::shared()
{
    static Simulator simulator;
    return simulator;
}

void Simulator::configure(const LaunchArguments& arguments)
{
    // The script first: a script that cannot be used must not cost opening a window.
    std::optional<Script> script;
    if (arguments.script) {
        script = Script::read(*arguments.script);
    }
    std::unique_ptr<Display> display = DisplayChoice::make(arguments);
    stop();
    state_->display = std::move(display);
    state_->script = std::move(script);
}

Display& Simulator::display() { return *state_->display; }

void Simulator::start(Scene& scene)
{
    stop();
    state_->display->attach(scene);
    state_->attached = true;
    Platform::RunLoop::main().setWaiter(state_->display->waiter());
    if (state_->script) {
        state_->runner = std::make_unique<ScriptRunner>(*state_->script, scene, *state_->display,
                                                        [this](int status) { setExitStatus(status); });
        state_->runner->start();
    }
}

void Simulator::stop()
{
    // Stopping may be reached from the runner's own request to terminate the scene; the runner
    // touches nothing of itself after that request, so it may go here.
    state_->runner.reset();
    if (state_->attached) {
        state_->attached = false;
        Platform::RunLoop::main().setWaiter(nullptr);
        state_->display->detach();
    }
}

void Simulator::reset()
{
    stop();
    state_ = std::make_unique<State>();
    exitStatus_ = 0;
}

} // namespace Device
