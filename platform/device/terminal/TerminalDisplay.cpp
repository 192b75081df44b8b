#include "device/terminal/TerminalDisplay.h"

#include "core/InvalidOperationError.h"
#include "core/UnhandledError.h"
#include "device/LaunchArgumentError.h"
#include "device/Simulator.h"
#include "device/terminal/TerminalCanvas.h"
#include "device/terminal/TerminalText.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <termcap.h>
#include <unistd.h>

namespace Device {

namespace {

// The one display that has the terminal; signal handlers and the exit paths reach it here.
std::atomic<TerminalDisplay*> attachedDisplay{nullptr};
std::atomic<int> wakeFd{-1};
volatile std::sig_atomic_t resizePending = 0;
struct sigaction previousWinch;

// Button 1 drags (xterm's mode 1002): curses asks only for clicks unless it is told.
constexpr const char* dragReportingOn = "\033[?1002h";
constexpr const char* dragReportingOff = "\033[?1002l";

void poke(int fd)
{
    if (fd >= 0) {
        int saved = errno;
        char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
        errno = saved;
    }
}

void onWindowChange(int)
{
    resizePending = 1;
    poke(wakeFd.load());
}

const char* terminalType()
{
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' ? term : nullptr;
}

CellMapping mappingForTerminal(int fd)
{
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        size.ws_col = 80;
        size.ws_row = 24;
    }
    return CellMapping(size.ws_col, size.ws_row, Simulator::screenSize);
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

bool TerminalDisplay::isReachable()
{
    const char* term = terminalType();
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && term != nullptr && std::strcmp(term, "dumb") != 0;
}

TerminalDisplay::TerminalDisplay() : mapping_(mappingForTerminal(STDOUT_FILENO)), grid_(0, 0)
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw LaunchArgumentError("the terminal display needs standard input and output to be a terminal");
    }
    const char* term = terminalType();
    if (term == nullptr) {
        throw LaunchArgumentError("the terminal display needs TERM to name the terminal, and it is not set");
    }
    if (std::strcmp(term, "dumb") == 0) {
        throw LaunchArgumentError("the terminal display cannot draw on TERM=dumb");
    }
    if (tgetent(nullptr, term) != 1) {
        throw LaunchArgumentError("the terminal display does not know the terminal TERM=" +
                                  std::string(term) + " (no terminfo entry)");
    }
    if (pipe2(wakePipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw LaunchArgumentError(std::string("the terminal display cannot make its wake-up pipe: ") +
                                  std::strerror(errno));
    }
    // Standard output itself is held while attached; curses keeps drawing on the terminal.
    int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    terminal_ = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (terminal_ == nullptr) {
        std::string reason = std::strerror(errno);
        if (fd >= 0) {
            close(fd);
        }
        close(wakePipe_[0]);
        close(wakePipe_[1]);
        throw LaunchArgumentError("the terminal display cannot open the terminal for drawing: " + reason);
    }
}

TerminalDisplay::~TerminalDisplay()
{
    detach();
    if (screen_ != nullptr) {
        delscreen(screen_);
    }
    std::fclose(terminal_);
    close(wakePipe_[0]);
    close(wakePipe_[1]);
}

void TerminalDisplay::attach(Scene& scene)
{
    if (scene_ != nullptr) {
        detach();
    }
    TerminalDisplay* none = nullptr;
    if (!attachedDisplay.compare_exchange_strong(none, this)) {
        throw Platform::InvalidOperationError(
            "TerminalDisplay::attach: another terminal display has the terminal");
    }
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(&TerminalDisplay::restoreAttached); });
    Platform::UnhandledError::setBeforeReport(&TerminalDisplay::restoreAttached);
    try {
        enterTerminal();
    } catch (...) {
        attachedDisplay = nullptr;
        throw;
    }
    scene_ = &scene;
    input_ = std::make_unique<TerminalInput>(scene);
}

void TerminalDisplay::detach()
{
    if (scene_ == nullptr) {
        return;
    }
    leaveTerminal();
    scene_ = nullptr;
    input_.reset();
    attachedDisplay = nullptr;
}

void TerminalDisplay::restoreAttached()
{
    if (TerminalDisplay* display = attachedDisplay.load()) {
        display->leaveTerminal();
    }
}

void TerminalDisplay::screenshot(const std::string&)
{
    throw Platform::InvalidOperationError("the terminal display has no pixels");
}

void TerminalDisplay::enterTerminal()
{
    heldOutput_.hold();
    heldErrors_.hold();
    TerminalText::useUtf8Ctype();
    if (screen_ == nullptr) {
        screen_ = newterm(nullptr, terminal_, stdin);
        if (screen_ == nullptr) {
            heldErrors_.release();
            heldOutput_.release();
            throw Platform::InvalidOperationError("TerminalDisplay::attach: curses cannot start on TERM=" +
                                                  std::string(terminalType()));
        }
    } else {
        set_term(screen_);
        reset_prog_mode();
    }
    inTerminal_ = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    curs_set(0);
    set_escdelay(25);
    if (has_colors()) {
        start_color();
        use_default_colors();
    }
    palette_ = TerminalPalette(has_colors() ? COLORS : 0);
    mouseDrags_ = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr) != 0 && has_key(KEY_MOUSE);
    mouseinterval(0);
    keys_.learn();
    if (mouseDrags_) {
        std::fputs(dragReportingOn, terminal_);
        std::fflush(terminal_);
    }

    wakeFd = wakePipe_[1];
    struct sigaction winch
    {
    };
    winch.sa_handler = onWindowChange;
    sigemptyset(&winch.sa_mask);
    sigaction(SIGWINCH, &winch, &previousWinch);
    resize();
}

void TerminalDisplay::leaveTerminal()
{
    if (!inTerminal_) {
        return;
    }
    inTerminal_ = false;
    sigaction(SIGWINCH, &previousWinch, nullptr);
    wakeFd = -1;
    if (mouseDrags_) {
        std::fputs(dragReportingOff, terminal_);
        std::fflush(terminal_);
    }
    mousemask(0, nullptr);
    endwin();
    std::fflush(terminal_);
    // A script's dumps first, in the order written, then what was logged meanwhile.
    heldOutput_.release();
    heldErrors_.release();
}

void TerminalDisplay::resize()
{
    resizePending = 0;
    mapping_ = mappingForTerminal(fileno(terminal_));
    resize_term(mapping_.terminalRows(), mapping_.terminalColumns());
    grid_ = CellGrid(mapping_.terminalColumns(), mapping_.terminalRows());
    clearok(curscr, TRUE);
    needsDisplay_ = true;
}

void TerminalDisplay::wake()
{
    poke(wakePipe_[1]);
}

void TerminalDisplay::idle()
{
    if (inTerminal_) {
        if (resizePending) {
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
    bool readsInput = inTerminal_ && !inputClosed_;
    int ready = poll(fds, readsInput ? 2 : 1, -1);
    char drain[64];
    while (read(wakePipe_[0], drain, sizeof drain) > 0) {
    }
    if (ready <= 0 || !inTerminal_) {
        return;
    }
    if (resizePending) {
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
    delivering([&] { paint(); });
}

void TerminalDisplay::paint()
{
    grid_ = CellGrid(mapping_.terminalColumns(), mapping_.terminalRows());
    TerminalCanvas canvas(grid_, mapping_, metrics_);
    scene_->draw(canvas);

    // The focus ring, visible without colours: the focused view underlined, a marker on its left.
    const ExposedView* focused = input_->focused();
    auto alerts = scene_->alerts();
    if (focused != nullptr && (alerts.empty() || !alerts.front().shown)) {
        CellRect cells = mapping_.cells(focused->frameOnScreen()).intersection(mapping_.screenCells());
        for (int row = cells.row; row < cells.row + cells.rows; ++row) {
            for (int column = cells.column; column < cells.column + cells.columns; ++column) {
                grid_.at(column, row).underline = true;
            }
        }
        if (!cells.isEmpty() && cells.column > 0) {
            // On the row of the view's middle, where its text or track is drawn.
            int row = std::clamp(mapping_.rowAt(focused->frameOnScreen().center().y), cells.row,
                                 cells.row + cells.rows - 1);
            grid_.put(cells.column - 1, row, U'▸', 1, std::nullopt, true);
        }
    }

    for (int row = 0; row < grid_.rows(); ++row) {
        for (int column = 0; column < grid_.columns(); ++column) {
            const Cell& cell = grid_.at(column, row);
            if (cell.text.empty()) {
                continue; // the right half of a wide character
            }
            attr_t attributes = A_NORMAL;
            int pair = 0;
            if (cell.bold) {
                attributes |= A_BOLD;
            }
            if (cell.underline) {
                attributes |= A_UNDERLINE;
            }
            if (cell.inverse) {
                attributes |= A_REVERSE;
            }
            if (palette_.hasColors()) {
                int foreground = cell.foreground ? palette_.nearest(*cell.foreground) : -1;
                int background = cell.background ? palette_.nearest(*cell.background) : -1;
                if (foreground >= 0 || background >= 0) {
                    pair = std::max(0, alloc_pair(foreground, background));
                }
            } else {
                if (cell.background && TerminalPalette::isDark(*cell.background)) {
                    attributes |= A_REVERSE;
                }
                if (cell.foreground && TerminalPalette::isVivid(*cell.foreground)) {
                    attributes |= A_BOLD;
                }
            }
            wchar_t text[CCHARW_MAX + 1] = {};
            std::size_t length = std::min<std::size_t>(cell.text.size(), CCHARW_MAX);
            for (std::size_t i = 0; i < length; ++i) {
                text[i] = static_cast<wchar_t>(cell.text[i]);
            }
            cchar_t character;
            setcchar(&character, text, attributes, 0, &pair);
            mvadd_wch(row, column, &character);
        }
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalDisplay::readInput()
{
    wint_t code;
    int kind;
    while (inTerminal_ && (kind = wget_wch(stdscr, &code)) != ERR) {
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
    leaveTerminal();

    // Stop as the shell expects from Ctrl+Z; raise() returns once the shell continues us.
    struct sigaction stop
    {
    };
    struct sigaction previous
    {
    };
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &previous);
    sigset_t tstp;
    sigset_t mask;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &tstp, &mask);
    raise(SIGTSTP);
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGTSTP, &previous, nullptr);

    enterTerminal();
    scene_->lifecycle(LifecycleRequest::EnterForeground);
    scene_->lifecycle(LifecycleRequest::BecomeActive);
}

} // namespace Device
