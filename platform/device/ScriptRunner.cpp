/*
 * Steps through a script on the main run loop, one command per idle moment. runNext() reads a
 * command and performs it, then scheduleNext() posts the next turn; an expectation with a time
 * limit goes into waiting_ instead and is retried by recheck() until it holds or deadline_ passes.
 * A failure goes through fail() and the script's end straight to finish(), which closes the report
 * before the app is asked to terminate. Resetting alive_ turns callbacks already posted into
 * no-ops.
 */
#include "device/ScriptRunner.h"

#include "core/Log.h"
#include "core/QuotedText.h"
#include "core/RunLoop.h"
#include "device/ScriptFormat.h"
#include "device/ScriptVerb.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>

namespace Device {

// reader_ is built on the member script_, not on the parameter, whose contents have been moved
// away; script_ must stay declared before it.
ScriptRunner::ScriptRunner(Script script, Scene& scene, Display& display, Finish finish, Output output,
                           std::string programName)
    : script_(std::move(script)), reader_(script_), scene_(scene), display_(display),
      finish_(std::move(finish)), output_(std::move(output)), programName_(std::move(programName)),
      person_(scene), alive_(std::make_shared<bool>(true))
{
}

ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::standardOutput(std::string_view text)
{
    // The flush brings out a write error that buffering would hide, while the caller can still
    // report it.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

void ScriptRunner::start()
{
    scheduleNext();
}

void ScriptRunner::stop()
{
    skipUnrun();
    alive_.reset();
    stopWaiting();
}

void ScriptRunner::skipUnrun()
{
    if (report_ == nullptr) {
        return;
    }
    // The waiting command has already left the reader, so it comes first; the rest follow in
    // script order. Commands other than expectations are read past without a case.
    std::optional<ScriptCommand> unrun = waiting_ ? std::move(waiting_) : reader_.next();
    for (; unrun; unrun = reader_.next()) {
        if (unrun->verb->waits) {
            report(*unrun, ScriptReport::Outcome::Skipped, "not run: the app ended before this line");
        }
    }
    report_ = nullptr;
}

void ScriptRunner::scheduleNext()
{
    // alive_ is empty once stop() or finish() has run, and then no further turn may be posted.
    if (!alive_) {
        return;
    }
    Platform::RunLoop::main().postWhenIdle([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) {
            runNext();
        }
    });
}

void ScriptRunner::runNext()
{
    std::optional<ScriptCommand> next = reader_.next();
    // The script's end is an implicit quit.
    if (!next || next->verb->perform == nullptr) {
        finish(0);
        return;
    }
    const ScriptCommand& command = *next;
    caseStart_ = std::chrono::steady_clock::now();
    if (command.within) {
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(*command.within));
        // recheck() works from waiting_, so the command moves there first; the first check happens
        // at once, not after an interval. The reference command points into next and must not be
        // used after the move.
        waiting_ = std::move(next);
        recheck();
        return;
    }
    try {
        perform(command);
    } catch (const ScriptFailure& failure) {
        fail(command, failure.what);
        return;
    }
    if (command.verb->waits) {
        report(command, ScriptReport::Outcome::Passed);
    }
    scheduleNext();
}

void ScriptRunner::recheck()
{
    recheckPending_ = false;
    // A copy, because stopWaiting() empties waiting_ while the command is still needed for the
    // report.
    const ScriptCommand command = *waiting_;
    try {
        perform(command);
    } catch (const ScriptFailure& failure) {
        if (std::chrono::steady_clock::now() < deadline_) {
            startTicking();
            return;
        }
        // The wait ends before fail(), which leads to skipUnrun(): a command still in waiting_
        // would be reported a second time, as skipped.
        stopWaiting();
        fail(command, failure.what + " (waited " + ScriptFormat::number(*command.within) + " s)");
        return;
    }
    stopWaiting();
    report(command, ScriptReport::Outcome::Passed);
    scheduleNext();
}

void ScriptRunner::startTicking()
{
    if (ticker_.isScheduled()) {
        return;
    }
    // The tick only asks; the check itself runs once the loop is idle.
    ticker_ = Platform::Timer::repeating(recheckInterval, [this] { requestRecheck(); });
}

void ScriptRunner::requestRecheck()
{
    // Ticks that arrive while a check is already posted add no second one; recheck() clears the
    // flag when it starts.
    if (recheckPending_ || !waiting_) {
        return;
    }
    recheckPending_ = true;
    Platform::RunLoop::main().postWhenIdle([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) {
            recheck();
        }
    });
}

void ScriptRunner::stopWaiting()
{
    waiting_.reset();
    ticker_.cancel();
}

void ScriptRunner::fail(const ScriptCommand& command, const std::string& what)
{
    // The case's time is the command's own, not the screenshot's.
    const std::chrono::steady_clock::time_point failedAt = std::chrono::steady_clock::now();
    const std::string line = script_.fileName() + ":" + std::to_string(command.line) + ": " + what +
                             (command.verb->waits ? failureScreenshot(command) : std::string());
    // Reported before finish(), which lets go of the report.
    report(command, ScriptReport::Outcome::Failed, line, failedAt);
    // As every error line of the program starts.
    Platform::Log::error((programName_.empty() ? "" : programName_ + ": ") + line);
    finish(1);
}

std::string ScriptRunner::failureScreenshotPath(const std::string& scriptName, std::size_t line)
{
    std::filesystem::path path = scriptName;
    path.replace_filename(path.stem().string() + ".line-" + std::to_string(line) + ".png");
    return path.string();
}

std::string ScriptRunner::failureScreenshot(const ScriptCommand& command)
{
    // Standard input has no folder to put it beside.
    if (!display_.hasPixels() || script_.fileName() == "-") {
        return {};
    }
    const std::string path = failureScreenshotPath(script_.fileName(), command.line);
    try {
        display_.screenshot(path);
    } catch (const std::exception& error) {
        return std::string(" (no screenshot: ") + error.what() + ")";
    }
    return " (screenshot " + Platform::QuotedText::quoted(path) + ")";
}

void ScriptRunner::report(const ScriptCommand& command, ScriptReport::Outcome outcome,
                          const std::string& message, std::chrono::steady_clock::time_point end)
{
    if (report_ == nullptr) {
        return;
    }
    const ScriptVerb& verb = *command.verb;
    std::string what(verb.name);
    // A view's name already tells its kind, so the selector is left out of "expect label[0]";
    // "selection" is spelled out to tell "expect selection entry[0]" from "expect entry[0]".
    // Without a view the selector stands alone, as in "expect clipboard".
    if (command.view.kind != ViewKind::Other) {
        what += (verb.selector == "selection" ? " selection " : " ") + command.view.name();
    } else if (!verb.selector.empty()) {
        what += " " + std::string(verb.selector);
    }
    // A skipped case gets 0, since caseStart_ may still belong to an earlier command.
    const double seconds = outcome == ScriptReport::Outcome::Skipped
                               ? 0
                               : std::chrono::duration<double>(end - caseStart_).count();
    report_->add({command.line, what, outcome, seconds, message});
}

void ScriptRunner::finish(int exitStatus)
{
    skipUnrun();
    finished_ = true;
    alive_.reset();
    stopWaiting();
    // Taken out of the runner first, so that no member is read once finish_ has been called.
    Scene& scene = scene_;
    if (finish_) {
        finish_(exitStatus);
    }
    scene.lifecycle(LifecycleRequest::Terminate);
}

void ScriptRunner::perform(const ScriptCommand& command)
{
    const ScriptVerb& verb = *command.verb;
    if (verb.actsOnView && !scene_.isActive()) {
        // The input would be dropped: the command would silently do nothing.
        throw ScriptFailure{std::string(verb.name) + ": the app is not active"};
    }
    ScriptStage stage{scene_, display_, person_, output_};
    verb.perform(stage, command);
}

} // namespace Device
