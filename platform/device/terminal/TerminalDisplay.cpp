#include "device/terminal/TerminalDisplay.h"

#include "core/InvalidOperationError.h"
#include "core/UnhandledError.h"
#include "device/LaunchArgumentError.h"
#include "device/Person.h"
#include "device/Simulator.h"
#include "device/terminal/ScreenFit.h"
#include "device/terminal/TerminalText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Device {

namespace {

// The screen takes the rows that the key line leaves.
CellMapping mappingFor(TerminalSession::Cells cells, Size screen)
{
    bool keyLine = TerminalPresenter::fitsKeyLine(cells.columns, cells.rows);
    return CellMapping(cells.columns, cells.rows - (keyLine ? 1 : 0), screen);
}

template <class F> void delivering(F&& deliver)
{
    // Input is delivered from inside the run loop's wait, outside any work item, so an error
    // takes the unhandled path here as it would from a posted one.
    try {
        deliver();
    } catch (...) {
        Platform::UnhandledError::raise(std::current_exception());
    }
}

} // namespace

TerminalDisplay::TerminalDisplay()
    : cells_(session_.size()), mapping_(mappingFor(cells_, Simulator::screenSize))
{
    if (pipe2(wakePipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw LaunchArgumentError(std::string("the terminal display cannot make its wake-up pipe: ") +
                                  std::strerror(errno));
    }
}

TerminalDisplay::~TerminalDisplay()
{
    detach();
    close(wakePipe_[0]);
    close(wakePipe_[1]);
}

void TerminalDisplay::attach(Scene& scene)
{
    if (scene_ != nullptr) {
        detach();
    }
    enter();
    scene_ = &scene;
    input_ = std::make_unique<TerminalInput>(scene);
    // Laid out for the terminal as it is now, whatever size it had when the display was made.
    fit();
}

void TerminalDisplay::detach()
{
    if (scene_ == nullptr) {
        return;
    }
    session_.leave();
    scene_ = nullptr;
    input_.reset();
}

void TerminalDisplay::enter()
{
    session_.enter(wakePipe_[1]);
    painter_.setTerminal(session_.colors(), TerminalText::isUtf8());
    resize();
}

void TerminalDisplay::screenshot(const std::string&)
{
    throw Platform::InvalidOperationError("the terminal display has no pixels");
}

void TerminalDisplay::resize()
{
    cells_ = session_.resize();
    remap();
}

void TerminalDisplay::remap()
{
    painter_.setKeyLine(TerminalPresenter::fitsKeyLine(cells_.columns, cells_.rows));
    needsDisplay_ = true;
    fit();
}

void TerminalDisplay::wake()
{
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(wakePipe_[1], &byte, 1);
    errno = saved;
}

void TerminalDisplay::commit()
{
    if (session_.isEntered()) {
        catchUp();
        // The device turned: the turned screen is fitted to the terminal.
        if (scene_ != nullptr && scene_->screenSize() != screen_) {
            screen_ = scene_->screenSize();
            remap();
        }
        if (needsDisplay_) {
            redraw();
        }
    }
}

void TerminalDisplay::catchUp()
{
    if (TerminalSession::continuePending()) {
        session_.resume();
        resize();
    }
    if (TerminalSession::resizePending()) {
        resize();
    }
}

void TerminalDisplay::wait(Clock::time_point deadline)
{
    pollfd fds[2] = {{wakePipe_[0], POLLIN, 0}, {session_.inputFd(), POLLIN, 0}};
    bool readsInput = session_.isEntered() && !inputClosed_;
    // Until the next timer, or until a half-read escape sequence is taken as it stands, whichever
    // comes first.
    const std::optional<Clock::time_point> inputDeadline = readsInput ? decoder_.deadline() : std::nullopt;
    int ready = poll(fds, readsInput ? 2 : 1,
                     millisecondsUntil(std::min(deadline, inputDeadline.value_or(deadline))));
    char drain[64];
    while (read(wakePipe_[0], drain, sizeof drain) > 0) {
    }
    if (ready < 0 || !session_.isEntered()) {
        return;
    }
    catchUp();
    if (!readsInput) {
        return;
    }
    if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
        readInput();
    }
    if (std::optional<Clock::time_point> due = decoder_.deadline(); due && *due <= Clock::now()) {
        // The rest of a sequence did not come in time: it stands for itself (a lone ESC is Escape).
        deliver(decoder_.flush());
    }
}

void TerminalDisplay::redraw()
{
    needsDisplay_ = false;
    delivering([&] {
        // An alert shown or dismissed may need another size than the page.
        const bool alertShown = Person(*scene_).seesAlert();
        if (tooSmall_ ? tooSmall_->alertShown != alertShown : !ScreenFit::holds(*scene_, mapping_)) {
            fit();
        }
        if (tooSmall_) {
            painter_.paintTooSmall(cells_.columns, cells_.rows, tooSmall_->needed.columns,
                                   tooSmall_->needed.rows);
        } else {
            painter_.paint(*scene_);
        }
    });
}

void TerminalDisplay::fit()
{
    tooSmall_.reset();
    mapping_ = mappingFor(cells_, screen_);
    if (scene_ == nullptr) {
        return;
    }
    // Text takes cells of the new size: the page is laid out as a launch at this size lays it out.
    scene_->textMetricsChanged();
    if (!ScreenFit::holds(*scene_, mapping_)) {
        tooSmall_ = TooSmall{Person(*scene_).seesAlert(), smallestFit()};
    }
}

TerminalSession::Cells TerminalDisplay::smallestFit()
{
    auto fitsAt = [&](TerminalSession::Cells cells) {
        mapping_ = mappingFor(cells, screen_);
        scene_->textMetricsChanged();
        return ScreenFit::holds(*scene_, mapping_);
    };
    constexpr int mostRows = 1000;
    TerminalSession::Cells needed{std::max(cells_.columns, CellMapping::minimumColumns), cells_.rows};
    while (needed.rows < mostRows && !fitsAt(needed)) {
        ++needed.rows;
    }
    while (needed.columns > 1 && fitsAt({needed.columns - 1, needed.rows})) {
        --needed.columns;
    }
    fitsAt(needed);
    return needed;
}

void TerminalDisplay::readInput()
{
    // A bounded share at a time, so that a flood of input does not keep the screen from updating.
    char bytes[16 * 1024];
    for (int chunks = 0; chunks < 4 && session_.isEntered() && !inputClosed_; ++chunks) {
        const ssize_t n = read(session_.inputFd(), bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        if (n <= 0) {
            // The terminal hung up (or cannot be read any more): nobody is left to use the app.
            inputClosed_ = true;
            delivering([&] { input_->interrupt(); });
            break;
        }
        deliver(decoder_.feed({bytes, static_cast<std::size_t>(n)}));
    }
}

void TerminalDisplay::deliver(const std::vector<TerminalInputDecoder::Event>& events)
{
    using Kind = TerminalInputDecoder::Event::Kind;
    for (const TerminalInputDecoder::Event& event : events) {
        if (!session_.isEntered()) {
            return;
        }
        // Over the too-small screen nothing of the page can be seen to act on: only the keys
        // that leave it act.
        const bool leaves = event.kind == Kind::Key && (event.key == KeyPress{Key::C, Modifiers::Ctrl} ||
                                                        event.key == KeyPress{Key::Z, Modifiers::Ctrl});
        if (tooSmall_ && !leaves) {
            continue;
        }
        delivering([&] {
            if (event.kind == Kind::Text) {
                input_->text(event.text);
            } else if (event.kind == Kind::Mouse) {
                handleMouse(event);
            } else if (event.key == KeyPress{Key::Z, Modifiers::Ctrl} && !input_->editsText()) {
                // Raw mode makes no signal of Ctrl+Z: the display does what it would, unless an
                // entry has the focus, which it undoes in.
                suspend();
            } else {
                input_->key(event.key);
            }
        });
    }
    needsDisplay_ = true;
}

void TerminalDisplay::handleMouse(const TerminalInputDecoder::Event& event)
{
    using Phase = TerminalInputDecoder::Event::Phase;
    // What the cell shows may be drawn a cell right of its point (text moved off a box's side).
    Point point = mapping_.pointAt(event.column, event.row);
    point.x -= painter_.shiftAt(event.column, event.row);
    bool onScreen = mapping_.screenCells().contains(event.column, event.row);
    switch (event.phase) {
    case Phase::Pressed:
        if (onScreen) {
            input_->mouse(TerminalInput::Phase::Pressed, point);
        }
        break;
    case Phase::Dragged:
        input_->mouse(TerminalInput::Phase::Dragged, point);
        break;
    case Phase::Released:
        input_->mouse(TerminalInput::Phase::Released, point);
        break;
    case Phase::Secondary:
        // At the cell's top left corner rather than its centre: what opens there (the edit menu)
        // then lies on whole rows from the one clicked.
        if (onScreen) {
            input_->mouse(TerminalInput::Phase::Secondary,
                          {point.x - mapping_.pointsPerColumn() / 2, point.y - mapping_.pointsPerRow() / 2});
        }
        break;
    }
}

void TerminalDisplay::suspend()
{
    scene_->lifecycle(LifecycleRequest::ResignActive);
    scene_->lifecycle(LifecycleRequest::EnterBackground);
    session_.suspend();
    enter();
    scene_->lifecycle(LifecycleRequest::EnterForeground);
    scene_->lifecycle(LifecycleRequest::BecomeActive);
}

} // namespace Device
