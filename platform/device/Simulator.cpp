#include "device/Simulator.h"

#include "core/Locale.h"
#include "core/Log.h"
#include "core/QuotedText.h"
#include "core/RunLoop.h"
#include "core/WaitSources.h"
#include "device/AccessibilityBusWatch.h"
#include "device/AccessibilityModule.h"
#include "device/DisplayChoice.h"
#include "device/DisplayCommit.h"
#include "device/HeadlessDisplay.h"
#include "device/LaunchArgumentError.h"
#include "device/RecordingFile.h"
#include "device/Script.h"
#include "device/ScriptReport.h"
#include "device/ScriptRunner.h"
#include "device/SessionRecorder.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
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

// What recorded the session, and the locale it replays under: another reads the label's number in
// another form.
std::string recordingHeading(const std::string& displayName)
{
    std::string product = LaunchArguments::versionLine();
    product.pop_back();
    const std::string& locale = Platform::Locale::current().id();
    std::string heading = "# recorded by ";
    heading += product;
    heading += " on the " + displayName + " display under the locale " + locale;
    heading += "; replay with -AppleLocale " + locale + " -SimulatorScript FILE";
    return heading;
}

} // namespace

struct Simulator::State
{
    std::unique_ptr<Display> display = std::make_unique<HeadlessDisplay>();
    std::optional<Script> script;
    std::unique_ptr<ScriptRunner> runner;
    std::optional<std::string> reportPath;
    std::unique_ptr<ScriptReport> report;
    std::unique_ptr<RecordingFile> recording;
    std::unique_ptr<SessionRecorder> recorder;
    std::string programName;
    std::optional<bool> accessibility;
    std::unique_ptr<AccessibilityBusWatch> busWatch;
    std::unique_ptr<AccessibilityBridge> bridge;
    // The watch's and the bridge's messages, which the display's waiter polls with its events.
    Platform::WaitSources busSources;
    std::optional<int> clock;
    bool attached = false;
    std::optional<DisplayCommit> commit;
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
    if (arguments.report && !arguments.script) {
        throw LaunchArgumentError(
            "-SimulatorReport: there is no script to report on (-SimulatorScript FILE)");
    }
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
    // Recording into it would empty the file the script came from.
    std::error_code unknown;
    if (arguments.record && arguments.script &&
        std::filesystem::equivalent(*arguments.record, *arguments.script, unknown)) {
        throw LaunchArgumentError("-SimulatorRecord " + Platform::QuotedText::quoted(*arguments.record) +
                                  ": that is the script being run; record into another file");
    }
    std::unique_ptr<Display> display = DisplayChoice::make(arguments);
    std::unique_ptr<RecordingFile> recording;
    if (arguments.record) {
        if (!display->takesInput()) {
            throw LaunchArgumentError("-SimulatorRecord: the " + display->name() +
                                      " display takes no input from a person to record; record on the "
                                      "window or the terminal");
        }
        recording = std::make_unique<RecordingFile>(*arguments.record);
        recording->append(recordingHeading(display->name()));
    }
    stop();
    state_->display = std::move(display);
    state_->recording = std::move(recording);
    state_->reportPath = arguments.report;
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
    if (state_->recording) {
        // Between the display and the scene, so that whatever display it is, all of its input passes.
        state_->recorder = std::make_unique<SessionRecorder>(scene, *state_->recording);
    }
    state_->display->attach(state_->recorder ? *state_->recorder : scene);
    state_->attached = true;
    Platform::RunLoop::main().setWaiter(state_->display->waiter());
    state_->commit.emplace(*state_->display);
    publish(scene);
    if (state_->script) {
        state_->runner = std::make_unique<ScriptRunner>(
            *state_->script, scene, *state_->display, [this](int status) { setExitStatus(status); },
            ScriptRunner::standardOutput, state_->programName);
        if (state_->reportPath) {
            state_->report = std::make_unique<ScriptReport>(state_->script->fileName());
            state_->runner->setReport(state_->report.get());
        }
        state_->runner->start();
    }
}

void Simulator::stop()
{
    // Stopping may be reached from the runner's own request to terminate the scene; the runner
    // touches nothing of itself after that request, so it may go here.
    if (state_->runner) {
        state_->runner->stop();
        state_->runner.reset();
    }
    writeReport();
    if (state_->recorder) {
        state_->recorder->finish();
    }
    if (state_->bridge || state_->busWatch) {
        state_->display->waiter()->setSource(nullptr);
        leave();
        unwatch();
    }
    if (state_->attached) {
        state_->attached = false;
        state_->commit.reset();
        Platform::RunLoop::main().setWaiter(nullptr);
        state_->display->detach();
    }
    state_->recorder.reset();
}

void Simulator::writeReport()
{
    if (!state_->report || !state_->reportPath) {
        return;
    }
    const std::unique_ptr<ScriptReport> report = std::move(state_->report);
    try {
        report->write(*state_->reportPath);
    } catch (const std::exception& error) {
        Platform::Log::error("-SimulatorReport: " + std::string(error.what()));
        // The CI that reads it must not take a run without its report for a pass.
        setExitStatus(exitStatus_ != 0 ? exitStatus_ : 1);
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
    const bool there =
        AccessibilityModule::namedBus().has_value() || (state_->busWatch && state_->busWatch->isThere());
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
