#include "device/terminal/TerminalSession.h"

#include "core/InvalidOperationError.h"
#include "core/UnhandledError.h"
#include "device/LaunchArgumentError.h"
#include "device/terminal/TerminalText.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/ioctl.h>
#include <termcap.h>

namespace Device {

namespace {

// The one session that has the terminal; signal handlers and the exit paths reach it here.
std::atomic<TerminalSession*> enteredSession{nullptr};
std::atomic<int> wakeFd{-1};
volatile std::sig_atomic_t resizeSignalled = 0;
volatile std::sig_atomic_t continueSignalled = 0;
struct sigaction previousWinch;
struct sigaction previousCont;

// Button 1 drags (xterm's mode 1002): curses asks only for clicks unless it is told. Reports in
// SGR's decimal form (mode 1006), where the terminal takes it: the old form's bytes cannot name a
// column or row past 223.
constexpr const char* dragReportingOn = "\033[?1002h\033[?1006h";
constexpr const char* dragReportingOff = "\033[?1006l\033[?1002l";

void write(std::FILE* terminal, const char* sequence)
{
    std::fputs(sequence, terminal);
    std::fflush(terminal);
}

void poke()
{
    if (int fd = wakeFd.load(); fd >= 0) {
        int saved = errno;
        char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
        errno = saved;
    }
}

void onWindowChange(int)
{
    resizeSignalled = 1;
    poke();
}

void onContinue(int)
{
    continueSignalled = 1;
    poke();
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

// Asks the terminal to report button 1's presses, drags and releases; whether it reports them as
// xterm does, as a terminal that does says by its mouse key.
bool reportMouse(std::FILE* terminal)
{
    const char* mouseKey = tigetstr(const_cast<char*>("kmous"));
    const bool xterm = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr) != 0 &&
                       mouseKey != nullptr && mouseKey != reinterpret_cast<char*>(-1) &&
                       std::strncmp(mouseKey, "\033[", 2) == 0;
    mouseinterval(0);
    if (xterm) {
        write(terminal, dragReportingOn);
    }
    return xterm;
}

} // namespace

bool TerminalSession::isReachable()
{
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

TerminalSession::TerminalSession()
{
    if (!isReachable()) {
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
    // Standard output itself is held while entered; curses keeps drawing on the terminal.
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
        throw LaunchArgumentError("the terminal display cannot open the terminal: " + reason);
    }
}

TerminalSession::~TerminalSession()
{
    leave();
    if (screen_ != nullptr) {
        delscreen(screen_);
    }
    std::fclose(terminal_);
    close(inputFd_);
}

void TerminalSession::enter(int wake)
{
    if (entered_) {
        return;
    }
    TerminalSession* none = nullptr;
    if (!enteredSession.compare_exchange_strong(none, this)) {
        throw Platform::InvalidOperationError(
            "TerminalDisplay::attach: another terminal display has the terminal");
    }
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(&TerminalSession::restoreEntered); });
    Platform::UnhandledError::setBeforeReport(&TerminalSession::restoreEntered);

    heldOutput_.hold();
    heldErrors_.hold();
    TerminalText::useLocaleCtype();
    if (screen_ == nullptr) {
        screen_ = newterm(nullptr, terminal_, stdin);
        if (screen_ == nullptr) {
            heldErrors_.release();
            heldOutput_.release();
            enteredSession = nullptr;
            throw Platform::InvalidOperationError("TerminalDisplay::attach: curses cannot start on TERM=" +
                                                  std::string(terminalType()));
        }
    } else {
        set_term(screen_);
        reset_prog_mode();
    }
    entered_ = true;
    raw();
    noecho();
    nonl();
    // The display reads the keys itself (TerminalInputDecoder); curses must not look at the input.
    typeahead(-1);
    curs_set(0);
    if (has_colors()) {
        start_color();
        use_default_colors();
    }
    colors_ = has_colors() ? COLORS : 0;
    mouseDrags_ = reportMouse(terminal_);

    wakeFd_ = wake;
    wakeFd = wake;
    struct sigaction handler
    {
    };
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    handler.sa_handler = onWindowChange;
    sigaction(SIGWINCH, &handler, &previousWinch);
    handler.sa_handler = onContinue;
    sigaction(SIGCONT, &handler, &previousCont);
    continueSignalled = 0;
}

void TerminalSession::resume()
{
    continueSignalled = 0;
    reset_prog_mode();
    mouseDrags_ = reportMouse(terminal_);
}

void TerminalSession::leave()
{
    if (!entered_) {
        return;
    }
    entered_ = false;
    sigaction(SIGWINCH, &previousWinch, nullptr);
    sigaction(SIGCONT, &previousCont, nullptr);
    wakeFd = -1;
    if (mouseDrags_) {
        write(terminal_, dragReportingOff);
    }
    mousemask(0, nullptr);
    // The screen blank before the shell's screen comes back: a terminal resized meanwhile (tmux)
    // may keep rows of the app's screen where the shell's had none.
    erase();
    refresh();
    endwin();
    std::fflush(terminal_);
    // A script's dumps first, in the order written, then what was logged meanwhile.
    heldOutput_.release();
    heldErrors_.release();
    enteredSession = nullptr;
}

void TerminalSession::restoreEntered()
{
    if (TerminalSession* session = enteredSession.load()) {
        session->leave();
    }
}

bool TerminalSession::resizePending()
{
    return resizeSignalled != 0;
}

bool TerminalSession::continuePending()
{
    return continueSignalled != 0;
}

TerminalSession::Cells TerminalSession::size() const
{
    winsize size{};
    if (ioctl(fileno(terminal_), TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return {80, 24};
    }
    return {size.ws_col, size.ws_row};
}

TerminalSession::Cells TerminalSession::resize()
{
    resizeSignalled = 0;
    Cells cells = size();
    resize_term(cells.rows, cells.columns);
    clearok(curscr, TRUE);
    return cells;
}

void TerminalSession::suspend()
{
    int wake = wakeFd_;
    leave();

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

    enter(wake);
}

} // namespace Device
