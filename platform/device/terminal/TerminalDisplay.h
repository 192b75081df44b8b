#pragma once

#include "core/RunLoopWaiter.h"
#include "device/Display.h"
#include "device/Simulator.h"
#include "device/terminal/CellMapping.h"
#include "device/terminal/TerminalInput.h"
#include "device/terminal/TerminalInputDecoder.h"
#include "device/terminal/TerminalPresenter.h"
#include "device/terminal/TerminalSession.h"
#include "device/terminal/TerminalTextMetrics.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace Device {

// The simulated screen drawn in the terminal, scaled onto its cells (TerminalPresenter), and
// operated with the keyboard or the mouse (TerminalInputDecoder, TerminalInput), while the display
// has the terminal (TerminalSession). It is also the run loop's waiter: it sleeps until input, a
// resize or a wake-up.
class TerminalDisplay : public Display, private Platform::RunLoopWaiter
{
public:
    // Raises LaunchArgumentError saying why when the terminal cannot be drawn on
    // (TerminalSession).
    TerminalDisplay();
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    // Standard input and output are terminals; whether the terminal can be drawn on the
    // constructor says.
    static bool isReachable() { return TerminalSession::isReachable(); }

    std::string name() const override { return "terminal"; }
    void attach(Scene& scene) override;
    void detach() override;
    // Takes in a new size or a continue, and redraws if something changed.
    void commit() override;
    void setNeedsDisplay() override { needsDisplay_ = true; }
    Platform::RunLoopWaiter* waiter() override { return this; }
    bool takesInput() const override { return true; }
    void screenshot(const std::string& path) override;
    const TextMetrics& textMetrics() const override { return metrics_; }
    // The terminal's cursor stands at the caret.
    bool caretBlinksItself() const override { return true; }
    std::string clipboard() const override { return clipboard_; }
    void setClipboard(const std::string& text) override { clipboard_ = text; }

private:
    // Sleeps until input, a resize or wake().
    void wait(Clock::time_point deadline) override;
    // Async-signal-safe: one byte into the self-pipe.
    void wake() override;

    // Takes the terminal, for the first time or after a suspension.
    void enter();
    // What changed behind the display's back: a new size, or a continue after a stop.
    void catchUp();
    void resize();
    // A new size of the terminal or of the screen: the screen fitted again, the key line shown
    // where it fits, the page laid out again for the cells' new size.
    void remap();
    // The screen, or in its place the too-small screen where it cannot be read.
    void redraw();
    // Lays the scene out for the terminal; where it cannot be read there, for the smallest
    // terminal it can be read on, which the too-small screen names (and on which a script's taps
    // still reach the views).
    void fit();
    // That smallest terminal, the scene laid out for it.
    TerminalSession::Cells smallestFit();
    void readInput();
    void deliver(const std::vector<TerminalInputDecoder::Event>& events);
    void handleMouse(const TerminalInputDecoder::Event& event);
    void suspend();

    TerminalSession session_;
    Scene* scene_ = nullptr;
    std::unique_ptr<TerminalInput> input_;
    bool inputClosed_ = false;
    std::atomic<bool> needsDisplay_{false};
    int wakePipe_[2] = {-1, -1};
    // The screen as the device is turned, fitted to the terminal.
    Size screen_ = Simulator::screenSize;
    // The whole terminal; the mapping takes what the key line leaves.
    TerminalSession::Cells cells_;
    CellMapping mapping_;
    TerminalTextMetrics metrics_{mapping_};
    TerminalPresenter painter_{mapping_, metrics_};
    // Keys decoded from the bytes, rather than by curses.
    TerminalInputDecoder decoder_;
    std::string clipboard_;
    // Shown in place of a screen that cannot be read at the terminal's size.
    struct TooSmall
    {
        bool alertShown;
        TerminalSession::Cells needed;
    };
    std::optional<TooSmall> tooSmall_;
};

} // namespace Device
