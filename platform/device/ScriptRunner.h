#pragma once

#include "core/Timer.h"
#include "device/Display.h"
#include "device/Person.h"
#include "device/Scene.h"
#include "device/Script.h"
#include "device/ScriptReport.h"
#include "device/ScriptVerb.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Device {

// Runs an automation script against the scene on the main run loop, each command once the loop has
// gone idle from the one before, acting only through the input a person would give.
class ScriptRunner
{
public:
    // How often an expectation that waits is checked again, besides when the loop goes idle.
    static constexpr std::chrono::milliseconds recheckInterval{50};

    // Told the exit status (0, or 1 after a failed command) just before the scene is asked to
    // terminate.
    using Finish = std::function<void(int exitStatus)>;

    using Output = ScriptStage::Output;
    // Standard output, through stdio (no C++ stream, whose locale would be made at every launch).
    static bool standardOutput(std::string_view text);

    // A failed command's line starts with programName, as the program's other error lines do.
    ScriptRunner(Script script, Scene& scene, Display& display, Finish finish, Output output = standardOutput,
                 std::string programName = {});
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Each expectation's outcome, and a failed command's, goes into the report from now on.
    void setReport(ScriptReport* report) { report_ = report; }
    // Runs the first command once Platform::RunLoop::main() is idle.
    void start();
    // No further command runs; the expectations not run go into the report as skipped.
    // Idempotent.
    void stop();
    bool isFinished() const { return finished_; }

    // Where a failed expectation's screenshot goes: beside the script, its name without its
    // extension then ".line-N.png" ("tests/session.script" line 7: "tests/session.line-7.png").
    static std::string failureScreenshotPath(const std::string& scriptName, std::size_t line);

private:
    void scheduleNext();
    void runNext();
    // Raises ScriptFailure when the command fails; an expectation fails unless it holds now.
    void perform(const ScriptCommand& command);
    // An expectation with `within`: checked again when the loop is idle, at least every
    // recheckInterval, until it holds (the script goes on) or its time is up (it fails).
    void recheck();
    void startTicking();
    void requestRecheck();
    void stopWaiting();
    void fail(const ScriptCommand& command, const std::string& what);
    // The expectations not run (the one waiting, those after it) into the report as skipped; the
    // report is complete then, and takes nothing more.
    void skipUnrun();
    // The expectation's, or a failed command's, outcome in the report, timed from caseStart_ to end.
    void report(const ScriptCommand& command, ScriptReport::Outcome outcome, const std::string& message = {},
                std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now());
    // " (screenshot FILE)" once the display's pixels are saved for the failed expectation, or why not.
    std::string failureScreenshot(const ScriptCommand& command);
    // Ends the script: tells finish_, then asks the scene to terminate. Touches nothing of this
    // runner after that, since termination may destroy it.
    void finish(int exitStatus);

    Script script_;
    Script::Reader reader_;
    Scene& scene_;
    Display& display_;
    Finish finish_;
    Output output_;
    std::string programName_;
    Person person_;
    bool finished_ = false;
    // Work posted to the run loop holds a weak reference, so that it does nothing after stop().
    std::shared_ptr<bool> alive_;
    std::optional<ScriptCommand> waiting_;
    ScriptReport* report_ = nullptr;
    std::chrono::steady_clock::time_point caseStart_;
    std::chrono::steady_clock::time_point deadline_;
    bool recheckPending_ = false;
    // Last, so that it is cancelled before anything it could reach is gone.
    Platform::Timer ticker_;
};

} // namespace Device
