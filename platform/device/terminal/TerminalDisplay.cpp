#include "device/terminal/TerminalDisplay.h"

#include "core/InvalidOperationError.h"
#include "core/UnhandledError.h"
#include "device/LaunchArgumentError.h"
#include "device/Simulator.h"

#include <cerrno>
#include <cstring>
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Device {

namespace {

CellMapping mappingFor(TerminalSession::Cells cells)
{
    return CellMapping(cells.columns, cells.rows, Simulator::screenSize);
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

TerminalDisplay::TerminalDisplay() : mapping_(mappingFor(session_.size()))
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
    painter_.setColors(session_.colors());
    keys_.learn();
    resize();
}

void TerminalDisplay::screenshot(const std::string&)
{
    throw Platform::InvalidOperationError("the terminal display has no pixels");
}

void TerminalDisplay::resize()
{
    mapping_ = mappingFor(session_.resize());
    needsDisplay_ = true;
}

void TerminalDisplay::wake()
{
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(wakePipe_[1], &byte, 1);
    errno = saved;
}

void TerminalDisplay::idle()
{
    if (session_.isEntered()) {
        if (TerminalSession::resizePending()) {
            resize();
        }
        if (needsDisplay_) {
            redraw();
        }
    }
}

void TerminalDisplay::wait()
{
    idle();
    pollfd fds[2] = {{wakePipe_[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    bool readsInput = session_.isEntered() && !inputClosed_;
    int ready = poll(fds, readsInput ? 2 : 1, -1);
    char drain[64];
    while (read(wakePipe_[0], drain, sizeof drain) > 0) {
    }
    if (ready <= 0 || !session_.isEntered()) {
        return;
    }
    if (TerminalSession::resizePending()) {
        resize();
    }
    if (readsInput && (fds[1].revents & POLLIN) != 0) {
        readInput();
    } else if (readsInput && (fds[1].revents & (POLLHUP | POLLERR)) != 0) {
        // The terminal went away: nobody is left to use the app.
        inputClosed_ = true;
        delivering([&] { input_->interrupt(); });
    }
}

void TerminalDisplay::redraw()
{
    needsDisplay_ = false;
    delivering([&] { painter_.paint(*scene_, input_->visibleFocus()); });
}

void TerminalDisplay::readInput()
{
    wint_t code;
    int kind;
    while (session_.isEntered() && (kind = wget_wch(stdscr, &code)) != ERR) {
        delivering([&] { handleKey(static_cast<int>(code), kind == KEY_CODE_YES); });
    }
    needsDisplay_ = true;
}

void TerminalDisplay::handleKey(int code, bool isKeyCode)
{
    if (isKeyCode && code == KEY_MOUSE) {
        handleMouse();
        return;
    }
    if (isKeyCode && code == KEY_RESIZE) {
        resize();
        return;
    }
    std::optional<KeyPress> press = keys_.decode(code, isKeyCode);
    // Raw mode makes no signals of Ctrl+C and Ctrl+Z: the display does what they would.
    if (press == KeyPress{Key::C, Modifiers::Ctrl}) {
        input_->interrupt();
    } else if (press == KeyPress{Key::Z, Modifiers::Ctrl}) {
        suspend();
    } else if (press) {
        input_->key(*press);
    } else if (!isKeyCode && code > ' ') {
        input_->character(static_cast<char32_t>(code));
    }
}

void TerminalDisplay::handleMouse()
{
    MEVENT event;
    if (getmouse(&event) != OK) {
        return;
    }
    Point point = mapping_.pointAt(event.x, event.y);
    bool onScreen = mapping_.screenCells().contains(event.x, event.y);
    if ((event.bstate & BUTTON1_PRESSED) != 0 && onScreen) {
        input_->mouse(TerminalInput::Phase::Pressed, point);
    } else if ((event.bstate & BUTTON1_RELEASED) != 0) {
        input_->mouse(TerminalInput::Phase::Released, point);
    } else if ((event.bstate & BUTTON1_CLICKED) != 0 && onScreen) {
        input_->mouse(TerminalInput::Phase::Pressed, point);
        input_->mouse(TerminalInput::Phase::Released, point);
    } else if ((event.bstate & REPORT_MOUSE_POSITION) != 0) {
        input_->mouse(TerminalInput::Phase::Dragged, point);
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
