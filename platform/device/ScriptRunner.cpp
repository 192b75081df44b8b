#include "device/ScriptRunner.h"

#include "core/Log.h"
#include "core/RunLoop.h"
#include "device/ScriptFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

namespace Device {

namespace {

using Verb = ScriptCommand::Verb;

// A command that did not do what the script asked; the runner adds FILE:LINE.
struct CommandFailure
{
    std::string what;
};

std::string alertText(const ExposedAlert& alert)
{
    return "alert " + ScriptFormat::excerpt(alert.title) + " " + ScriptFormat::excerpt(alert.message) + " " +
           ScriptFormat::excerpt(alert.cancel);
}

const char* verbName(Verb verb)
{
    switch (verb) {
    case Verb::Tap:
        return "tap";
    case Verb::Slide:
        return "slide";
    case Verb::Type:
        return "type";
    case Verb::Key:
        return "key";
    case Verb::Dismiss:
        return "dismiss";
    default:
        return "the command";
    }
}

// A touch off the app's window (the screen) reaches nothing: the command would silently do
// nothing, and a later expectation fail for a reason nobody could see.
CommandFailure notOnScreen(const ScriptCommand& command)
{
    return {std::string(verbName(command.verb)) + ": " + command.view.name() + " is not on screen"};
}

// Commands that act on a view, which only an active app lets them do.
bool actsOnView(Verb verb)
{
    return verb == Verb::Tap || verb == Verb::Slide || verb == Verb::Type || verb == Verb::Key ||
           verb == Verb::Dismiss;
}

// Raises CommandFailure unless what was read is the text the script expects.
void requireText(const std::string& what, const std::string& expected, const std::string& actual)
{
    if (actual != expected) {
        throw CommandFailure{"expected " + what + " " + ScriptFormat::excerpt(expected) + ", got " +
                             ScriptFormat::excerpt(actual)};
    }
}

std::optional<LifecycleRequest> lifecycleRequest(Verb verb)
{
    switch (verb) {
    case Verb::Resign:
        return LifecycleRequest::ResignActive;
    case Verb::Background:
        return LifecycleRequest::EnterBackground;
    case Verb::Foreground:
        return LifecycleRequest::EnterForeground;
    case Verb::Activate:
        return LifecycleRequest::BecomeActive;
    default:
        return std::nullopt;
    }
}

} // namespace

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
    if (!next || next->verb == Verb::Quit) {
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
    } catch (const CommandFailure& failure) {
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
        check(command);
    } catch (const CommandFailure& failure) {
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
    if (auto request = lifecycleRequest(command.verb)) {
        scene_.lifecycle(*request);
        return;
    }
    if (actsOnView(command.verb) && !scene_.isActive()) {
        // The input would be dropped: the command would silently do nothing.
        throw CommandFailure{std::string(verbName(command.verb)) + ": the app is not active"};
    }
    switch (command.verb) {
    case Verb::Tap: {
        const ExposedView& tapped = view(command.view);
        if (!command.offset) {
            if (!person_.tap(tapped)) {
                throw notOnScreen(command);
            }
            break;
        }
        switch (person_.tapCharacter(tapped, *command.offset)) {
        case Person::CharacterTap::Tapped:
            break;
        case Person::CharacterTap::PastTheEnd:
            throw CommandFailure{"tap: " + command.view.name() + " has no character offset " +
                                 std::to_string(*command.offset) + " (its text is " +
                                 ScriptFormat::excerpt(tapped.text()) + ")"};
        case Person::CharacterTap::OutOfReach:
            throw notOnScreen(command);
        }
        break;
    }
    case Verb::Slide:
        if (!person_.slide(view(command.view), command.value)) {
            throw notOnScreen(command);
        }
        break;
    case Verb::Type: {
        // As a person would: a tap on the entry, End, then the text.
        const ExposedView& entry = view(command.view);
        if (!person_.tap(entry)) {
            throw notOnScreen(command);
        }
        if (entry.isFocused()) {
            scene_.keyPressed(Key::End);
        }
        scene_.textInput(command.strings.at(0));
        break;
    }
    case Verb::Key:
        scene_.keyPressed(command.key);
        break;
    case Verb::Rotate:
        person_.rotate(command.rotation);
        break;
    case Verb::Dismiss: {
        std::optional<ExposedAlert> front = person_.frontAlert();
        if (!front) {
            throw CommandFailure{"dismiss: no alert"};
        }
        if (!front->shown) {
            throw CommandFailure{"dismiss: the " + alertText(*front) + " is not shown yet"};
        }
        if (!person_.tapAlertCancel()) {
            throw CommandFailure{"dismiss: the " + alertText(*front) + " shows no cancel button"};
        }
        break;
    }
    case Verb::ExpectText:
    case Verb::ExpectAlert:
    case Verb::ExpectNoAlert:
    case Verb::ExpectFocus:
    case Verb::ExpectSelection:
    case Verb::ExpectClipboard:
        check(command);
        break;
    case Verb::Dump:
        dump();
        break;
    case Verb::Screenshot:
        try {
            display_.screenshot(command.strings.at(0));
        } catch (const std::exception& error) {
            throw CommandFailure{std::string("screenshot: ") + error.what()};
        }
        break;
    default:
        break;
    }
}

void ScriptRunner::check(const ScriptCommand& command) const
{
    switch (command.verb) {
    case Verb::ExpectText:
        requireText(command.view.name(), command.strings.at(0), view(command.view).text());
        break;
    case Verb::ExpectSelection:
        requireText("the selection of " + command.view.name(), command.strings.at(0),
                    view(command.view).selectedText());
        break;
    case Verb::ExpectClipboard:
        requireText("the clipboard", command.strings.at(0), display_.clipboard());
        break;
    case Verb::ExpectAlert: {
        ExposedAlert expected{command.strings.at(0), command.strings.at(1), command.strings.at(2), {}, true};
        std::optional<ExposedAlert> front = person_.frontAlert();
        if (!front) {
            throw CommandFailure{"expected an alert, got no alert"};
        }
        if (front->title != expected.title || front->message != expected.message ||
            front->cancel != expected.cancel) {
            throw CommandFailure{"expected " + alertText(expected) + ", got " + alertText(*front)};
        }
        break;
    }
    case Verb::ExpectNoAlert: {
        if (std::optional<ExposedAlert> front = person_.frontAlert()) {
            throw CommandFailure{"expected no alert, got " + alertText(*front)};
        }
        break;
    }
    case Verb::ExpectFocus: {
        const std::string& expected = command.strings.at(0);
        std::string actual = person_.focusName();
        if (actual != expected) {
            throw CommandFailure{"expected focus " + expected + ", got " + actual};
        }
        break;
    }
    default:
        break;
    }
}

const ExposedView& ScriptRunner::view(const ViewReference& reference) const
{
    if (const ExposedView* found = person_.find(reference)) {
        return *found;
    }
    throw CommandFailure{"no " + reference.name()};
}

void ScriptRunner::dump()
{
    std::string text;
    const ExposedView* root = scene_.rootView();
    if (root == nullptr) {
        text += "no window\n";
    } else {
        Size size = root->frameOnScreen().size;
        text += "window " + ScriptFormat::number(size.width) + "x" + ScriptFormat::number(size.height) + "\n";
    }
    for (const auto& [reference, view] : person_.countedViews()) {
        text += "  " + reference.name();
        switch (view->kind()) {
        case ViewKind::Entry:
            text += " text=" + ScriptFormat::quoted(view->text()) +
                    " placeholder=" + ScriptFormat::quoted(view->placeholder());
            break;
        case ViewKind::Slider:
            text += " value=" + ScriptFormat::number(view->value()) +
                    " min=" + ScriptFormat::number(view->minimumValue()) +
                    " max=" + ScriptFormat::number(view->maximumValue());
            break;
        default:
            text += " text=" + ScriptFormat::quoted(view->text());
        }
        text += "\n";
    }
    for (const ExposedAlert& alert : scene_.alerts()) {
        text += "alert title=" + ScriptFormat::quoted(alert.title) +
                " message=" + ScriptFormat::quoted(alert.message) +
                " cancel=" + ScriptFormat::quoted(alert.cancel) + "\n";
    }
    errno = 0;
    if (!output_(text)) {
        const int error = errno;
        throw CommandFailure{"dump: cannot write to standard output" +
                             (error != 0 ? ": " + std::string(std::strerror(error)) : std::string())};
    }
}

} // namespace Device
