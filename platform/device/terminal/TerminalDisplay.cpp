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
volatile std::sig_atomic_t continuePending = 0;
struct sigaction previousWinch;
struct sigaction previousCont;

// After the last byte of what may be an escape sequence, how long the rest may take to come
// before a lone ESC is the Escape key.
constexpr int escapeDelayMilliseconds = 25;

// Button 1 drags (xterm's mode 1002): curses asks only for clicks unless it is told. Reports in
// SGR's form (mode 1006), which has no limit on columns and rows.
constexpr const char* dragReportingOn = "\033[?1002h\033[?1006h";
constexpr const char* dragReportingOff = "\033[?1006l\033[?1002l";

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

// Continued after a stop that was not the display's own (kill -STOP, a debugger): whoever had the
// terminal meanwhile may have changed its modes and its screen.
void onContinue(int)
{
    continuePending = 1;
    poke(wakeFd.load());
}

// The terminal for reading keys, as a file of its own that never blocks: the descriptor standard
// input shares with the shell is left as it is. Standard input itself where the terminal cannot
// be opened again.
int openInput()
{
    const char* name = ttyname(STDIN_FILENO);
    int fd = name != nullptr ? open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
    return fd >= 0 ? fd : fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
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
    inputFd_ = terminal_ != nullptr ? openInput() : -1;
    if (terminal_ == nullptr || inputFd_ < 0) {
        std::string reason = std::strerror(errno);
        if (terminal_ != nullptr) {
            std::fclose(terminal_);
        } else if (fd >= 0) {
            close(fd);
        }
        close(wakePipe_[0]);
        close(wakePipe_[1]);
        throw LaunchArgumentError("the terminal display cannot open the terminal: " + reason);
    }
}

TerminalDisplay::~TerminalDisplay()
{
    detach();
    if (screen_ != nullptr) {
        delscreen(screen_);
    }
    std::fclose(terminal_);
    close(inputFd_);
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
    // The display reads the keys itself (TerminalInputDecoder); curses must not look at the input.
    typeahead(-1);
    curs_set(0);
    cursorShown_ = false;
    if (has_colors()) {
        start_color();
        use_default_colors();
    }
    palette_ = TerminalPalette(has_colors() ? COLORS : 0);
    // A terminal that reports the mouse as xterm does says so by its mouse key.
    const char* mouseKey = tigetstr(const_cast<char*>("kmous"));
    mouseDrags_ = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr) != 0 && mouseKey != nullptr &&
                  mouseKey != reinterpret_cast<char*>(-1) && std::strncmp(mouseKey, "\033[", 2) == 0;
    mouseinterval(0);
    if (mouseDrags_) {
        std::fputs(dragReportingOn, terminal_);
        std::fflush(terminal_);
    }

    wakeFd = wakePipe_[1];
    struct sigaction handler
    {
    };
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    handler.sa_handler = onWindowChange;
    sigaction(SIGWINCH, &handler, &previousWinch);
    handler.sa_handler = onContinue;
    sigaction(SIGCONT, &handler, &previousCont);
    continuePending = 0;
    resize();
}

void TerminalDisplay::resume()
{
    continuePending = 0;
    // Raw mode and the mouse as the display set them, and the whole screen drawn again. In the
    // background the terminal stops the app here (SIGTTOU) until it is brought back, and then
    // this runs again.
    reset_prog_mode();
    if (mouseDrags_) {
        mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
        std::fputs(dragReportingOn, terminal_);
        std::fflush(terminal_);
    }
    resize();
}

void TerminalDisplay::leaveTerminal()
{
    if (!inTerminal_) {
        return;
    }
    inTerminal_ = false;
    sigaction(SIGWINCH, &previousWinch, nullptr);
    sigaction(SIGCONT, &previousCont, nullptr);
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
        if (continuePending) {
            resume();
        }
        if (resizePending) {
            resize();
        }
        if (needsDisplay_) {
            redraw();
        }
    }
}

void TerminalDisplay::wait(Clock::time_point deadline)
{
    idle();
    pollfd fds[2] = {{wakePipe_[0], POLLIN, 0}, {inputFd_, POLLIN, 0}};
    bool readsInput = inTerminal_ && !inputClosed_;
    // Until the next timer, or a half-read escape sequence's end, whichever comes first.
    int timeout = millisecondsUntil(deadline);
    if (readsInput && decoder_.isWaiting() && (timeout < 0 || timeout > escapeDelayMilliseconds)) {
        timeout = escapeDelayMilliseconds;
    }
    int ready = poll(fds, readsInput ? 2 : 1, timeout);
    char drain[64];
    while (read(wakePipe_[0], drain, sizeof drain) > 0) {
    }
    if (ready < 0 || !inTerminal_) {
        return;
    }
    if (continuePending) {
        resume();
    }
    if (resizePending) {
        resize();
    }
    if (!readsInput) {
        return;
    }
    if (ready == 0) {
        // Nothing followed the start of a sequence: it stands for itself (a lone ESC is Escape).
        deliver(decoder_.flush());
    } else if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
        readInput();
    }
}

void TerminalDisplay::readInput()
{
    // A bounded share at a time, so that a flood of input does not keep the screen from updating.
    char bytes[16 * 1024];
    for (int chunks = 0; chunks < 4 && inTerminal_ && !inputClosed_; ++chunks) {
        const ssize_t n = read(inputFd_, bytes, sizeof bytes);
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
        if (!inTerminal_) {
            return;
        }
        delivering([&] {
            switch (event.kind) {
            case Kind::Text:
                input_->text(event.text);
                break;
            case Kind::Key:
                input_->key(event.key);
                break;
            case Kind::Interrupt:
                input_->interrupt();
                break;
            case Kind::Suspend:
                suspend();
                break;
            case Kind::Mouse:
                handleMouse(event);
                break;
            }
        });
    }
    needsDisplay_ = true;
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
            if (cell.inverse || cell.selected) {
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
    // The real cursor at a field's caret, so that the person (and a screen reader) sees where typing goes.
    const bool showCursor = grid_.cursor().has_value();
    if (showCursor) {
        wmove(stdscr, grid_.cursor()->row, grid_.cursor()->column);
    }
    if (showCursor != cursorShown_) {
        curs_set(showCursor ? 1 : 0);
        cursorShown_ = showCursor;
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalDisplay::handleMouse(const TerminalInputDecoder::Event& event)
{
    using Phase = TerminalInputDecoder::Event::Phase;
    Point point = mapping_.pointAt(event.column, event.row);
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
