#pragma once

#include "device/terminal/HeldOutput.h"

#include <cstdio>
#include <unistd.h>

struct screen;

namespace Device {

// The terminal the display draws on, taken while the display is attached and given back on every
// way out (leave, exit, the unhandled-error report, Ctrl+Z): raw mode and the mouse through
// curses, which draws through a stream of its own, while standard output and error are held and
// written out once the terminal is given back, so that log lines and a script's dumps neither
// garble the screen nor get lost. One session at a time has the terminal.
class TerminalSession
{
public:
    // Whether standard input and output are both terminals. Whether the terminal can be drawn on
    // the constructor says.
    static bool isReachable();

    // Raises LaunchArgumentError saying why when standard input or output is not a terminal, or
    // TERM is unset, "dumb" or unknown, or the terminal cannot be opened for drawing or reading.
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Takes the terminal; from now on a change of its size or a continue sets resizePending() or
    // continuePending() and writes a byte to wakeFd (from the signal handler). Curses draws but
    // does not read: the display reads inputFd() itself. Raises InvalidOperationError when another session
    // has the terminal or curses cannot start on it.
    void enter(int wakeFd);
    // Gives the terminal back, then writes out what was held meanwhile. Idempotent.
    void leave();
    bool isEntered() const { return entered_; }

    struct Cells
    {
        int columns;
        int rows;
        bool operator==(const Cells&) const = default;
    };
    // The terminal's size (80 x 24 when it does not say).
    Cells size() const;
    // Whether the size changed since the last resize().
    static bool resizePending();
    // Whether the process was continued after a stop that was not the session's own (kill -STOP,
    // a debugger) since the last resume(): whoever had the terminal meanwhile may have changed its
    // modes and its screen.
    static bool continuePending();
    // Raw mode and the mouse again as the session set them; resize() then draws the whole screen
    // again. In the background the terminal stops the app here (SIGTTOU) until it is brought back.
    void resume();
    // The terminal for reading input, a file of its own that never blocks.
    int inputFd() const { return inputFd_; }
    // Curses takes the terminal's size now, and draws the whole screen at the next refresh.
    Cells resize();
    // How many colours curses can show (0 for none).
    int colors() const { return colors_; }

    // Ctrl+Z: gives the terminal back and stops the process as the shell expects from it; returns
    // once the shell continues it, with the terminal taken again.
    void suspend();

private:
    static void restoreEntered();

    screen* screen_ = nullptr;
    bool entered_ = false;
    int wakeFd_ = -1;
    // The terminal, as standard output was when the session was made.
    std::FILE* terminal_ = nullptr;
    int inputFd_ = -1;
    HeldOutput heldOutput_{STDOUT_FILENO, stdout};
    HeldOutput heldErrors_{STDERR_FILENO, stderr};
    bool mouseDrags_ = false;
    int colors_ = 0;
};

} // namespace Device
