#include "device/ScriptRunner.h"

#include "core/Log.h"
#include "core/RunLoop.h"
#include "device/ScriptFormat.h"
#include "device/ScriptVerb.h"

#include <cstdio>
#include <optional>

namespace Device {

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
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

void ScriptRunner::start()
{
    scheduleNext();
}

void ScriptRunner::stop()
{
    alive_.reset();
    stopWaiting();
}

void ScriptRunner::scheduleNext()
{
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
    if (command.within) {
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(*command.within));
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
    scheduleNext();
}

void ScriptRunner::recheck()
{
    recheckPending_ = false;
    const ScriptCommand command = *waiting_;
    try {
        perform(command);
    } catch (const ScriptFailure& failure) {
        if (std::chrono::steady_clock::now() < deadline_) {
            startTicking();
            return;
        }
        stopWaiting();
        fail(command, failure.what + " (waited " + ScriptFormat::number(*command.within) + " s)");
        return;
    }
    stopWaiting();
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
    // As every error line of the program starts.
    Platform::Log::error((programName_.empty() ? "" : programName_ + ": ") + script_.fileName() + ":" +
                         std::to_string(command.line) + ": " + what);
    finish(1);
}

void ScriptRunner::finish(int exitStatus)
{
    finished_ = true;
    alive_.reset();
    stopWaiting();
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
