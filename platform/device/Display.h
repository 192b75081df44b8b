#pragma once

#include "core/RunLoopWaiter.h"
#include "device/KeyStroke.h"
#include "device/Scene.h"
#include "device/TextMetrics.h"

#include <optional>
#include <string>

namespace Device {

// Where the simulated device's screen goes: nowhere (headless), a window, or a terminal.
class Display
{
public:
    virtual ~Display() = default;

    // "headless", "window" or "terminal".
    virtual std::string name() const = 0;
    // What it shows is a window of the desktop, which assistive technology is told about.
    virtual bool isDesktopWindow() const { return false; }
    // Where an area of the screen (points) shows in that window, in the desktop's units (pixels
    // on X11), and where the window is on the desktop; nullopt while it shows none.
    struct DesktopArea
    {
        Rect inWindow;
        Point windowOrigin;
    };
    virtual std::optional<DesktopArea> onDesktop(Rect) const { return std::nullopt; }
    // Starts showing the scene; input from now on goes to it. Main thread.
    virtual void attach(Scene& scene) = 0;
    // Stops showing and gives back what was taken (the terminal, the window). Idempotent.
    virtual void detach() = 0;
    // Shows what changed since the last commit. The device commits once the run loop has done a
    // turn's work, before it waits or runs a script's next step (Simulator); main thread.
    virtual void commit() {}
    // Something on screen changed; the display redraws at the next commit.
    virtual void setNeedsDisplay() = 0;
    // Only that area changed (screen points); a display that can redraws only there.
    virtual void setNeedsDisplay(Rect) { setNeedsDisplay(); }
    // The waiter the main run loop sleeps in while this display is attached; nullptr for the default.
    virtual Platform::RunLoopWaiter* waiter() = 0;
    // A person gives the app input through it (the mouse, the keyboard).
    virtual bool takesInput() const { return false; }
    // It draws pixels, which screenshot() saves.
    virtual bool hasPixels() const { return false; }
    // Saves the window's pixels as PNG; raises the invalid-operation error where there are none.
    virtual void screenshot(const std::string& path) = 0;
    virtual const TextMetrics& textMetrics() const = 0;
    // Whether the caret drawn on it blinks by itself (a terminal's cursor), so that nothing need
    // wake to blink it.
    virtual bool caretBlinksItself() const { return false; }
    // The clipboard that copy, cut and paste use.
    virtual std::string clipboard() const = 0;
    virtual void setClipboard(const std::string& text) = 0;
    // Selected text offered as X's PRIMARY selection, which a middle click pastes; nothing where
    // the display has no such thing.
    virtual void setPrimarySelection(const std::string&) {}
    // From now on every key stroke of a keyboard the display reads goes to the snooper first
    // (nullptr: none); a display without such keys has nothing to give it.
    virtual void setKeySnooper(KeySnooper) {}
    // The app took an input method's composition into its text itself, as a focus change does:
    // the input method forgets it rather than commit it a second time.
    virtual void compositionTaken() {}
    // The status the app is to exit with because of the display (it went away under the app), or 0.
    virtual int exitStatus() const { return 0; }
};

} // namespace Device
