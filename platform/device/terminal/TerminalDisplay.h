#pragma once

#include "core/RunLoopWaiter.h"
#include "device/Display.h"
#include "device/terminal/CellGrid.h"
#include "device/terminal/CellMapping.h"
#include "device/terminal/HeldOutput.h"
#include "device/terminal/TerminalInput.h"
#include "device/terminal/TerminalKeys.h"
#include "device/terminal/TerminalPalette.h"
#include "device/terminal/TerminalTextMetrics.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

struct screen;

namespace Device {

// The simulated screen drawn in the terminal with curses, scaled onto its cells, and operated with
// the keyboard (Tab moves the focus) or the mouse. While attached the terminal is in raw mode and
// standard output and error go to buffers, written out after the terminal is given back, so that
// log lines and a script's dumps do not garble the screen; curses draws through a stream of its
// own. The terminal is given back on every way out (detach, exit, the unhandled-error report,
// Ctrl+Z).
class TerminalDisplay : public Display, private Platform::RunLoopWaiter
{
public:
    // Raises LaunchArgumentError saying why when standard input or output is not a terminal, or
    // TERM is unset, "dumb" or unknown.
    TerminalDisplay();
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    // Standard input and output are terminals and TERM names one that can draw.
    static bool isReachable();

    std::string name() const override { return "terminal"; }
    void attach(Scene& scene) override;
    void detach() override;
    void setNeedsDisplay() override { needsDisplay_ = true; }
    Platform::RunLoopWaiter* waiter() override { return this; }
    void screenshot(const std::string& path) override;
    const TextMetrics& textMetrics() const override { return metrics_; }
    std::string clipboard() const override { return clipboard_; }
    void setClipboard(const std::string& text) override { clipboard_ = text; }

private:
    // Redraws if asked to, then sleeps until input, a resize or wake().
    void wait() override;
    // Redraws if asked to, so that each step of a script shows.
    void idle() override;
    // Async-signal-safe: one byte into the self-pipe.
    void wake() override;

    void enterTerminal();
    void leaveTerminal();
    void resize();
    void redraw();
    void paint();
    void readInput();
    void handleKey(int code, bool isKeyCode);
    void handleMouse();
    void suspend();
    static void restoreAttached();

    Scene* scene_ = nullptr;
    std::unique_ptr<TerminalInput> input_;
    screen* screen_ = nullptr;
    bool inTerminal_ = false;
    bool inputClosed_ = false;
    std::atomic<bool> needsDisplay_{false};
    int wakePipe_[2] = {-1, -1};
    // The terminal, as standard output was when the display was made.
    std::FILE* terminal_ = nullptr;
    HeldOutput heldOutput_{STDOUT_FILENO, stdout};
    HeldOutput heldErrors_{STDERR_FILENO, stderr};
    bool mouseDrags_ = false;
    TerminalKeys keys_;
    CellMapping mapping_;
    TerminalTextMetrics metrics_{mapping_};
    CellGrid grid_;
    TerminalPalette palette_{0};
    std::string clipboard_;
};

} // namespace Device
