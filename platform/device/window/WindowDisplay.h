#pragma once

#include "core/WaitSource.h"
#include "device/DamageRegion.h"
#include "device/Display.h"
#include "device/window/ServerLoss.h"
#include "device/window/WindowFonts.h"
#include "device/window/WindowInput.h"
#include "device/window/WindowPresenter.h"
#include "device/window/WindowSession.h"
#include "device/window/XClipboard.h"
#include "device/window/XServer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Device {

// The simulated screen in a resizable SDL2 window, drawn at the window's pixel density
// (WindowPresenter), where only what changed is drawn again: the areas of the screen that were
// said to need display, or all of it when the window or the screen's turn changed, at each commit.
// It is also the run loop's waiter: it sleeps in SDL's event wait and hands the events to the
// scene (WindowInput); with a wait source (the accessibility bridge's) it polls the window's
// connection and the source's descriptors in one sleep instead. Screenshots are drawn apart, at
// scale 2.
class WindowDisplay : public Display, private Platform::RunLoopWaiter
{
public:
    // Opens the (hidden until attached) window; raises LaunchArgumentError with SDL's reason when
    // there is no display to open it on.
    WindowDisplay();
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    // Whether a graphical display can be opened: DISPLAY or WAYLAND_DISPLAY is set and SDL's video
    // starts on it.
    static bool isReachable();
    // The window when a graphical display is reachable, nullptr otherwise; SDL's video is started
    // once for both the question and the window.
    static std::unique_ptr<WindowDisplay> openIfReachable();

    std::string name() const override { return "window"; }
    bool isDesktopWindow() const override { return true; }
    std::optional<DesktopArea> onDesktop(Rect area) const override;
    void attach(Scene& scene) override;
    void detach() override;
    // Draws and shows what changed, the whole screen when it turned.
    void commit() override;
    void setNeedsDisplay() override;
    void setNeedsDisplay(Rect area) override;
    Platform::RunLoopWaiter* waiter() override { return this; }
    // The screen drawn anew at scale 2 (750 x 1334 upright), whatever the window's size.
    bool takesInput() const override { return true; }
    void compositionTaken() override { events_.compositionTaken(); }
    // Keys go to the input method first (the ctor's choice: ibus where it serves the X display).
    void setInputMethod(std::unique_ptr<InputMethod> method) { events_.setInputMethod(std::move(method)); }
    bool hasPixels() const override { return true; }
    void screenshot(const std::string& path) override;
    const TextMetrics& textMetrics() const override { return fonts_; }
    std::string clipboard() const override;
    void setClipboard(const std::string& text) override;
    void setPrimarySelection(const std::string& text) override;
    void setKeySnooper(KeySnooper snooper) override;
    int exitStatus() const override { return lost_ ? ServerLoss::status : 0; }

private:
    void wait(Clock::time_point deadline) override;
    void wake() override;
    bool setSource(Platform::WaitSource* source) override;
    // From now on wait in poll() and wake through an eventfd; false where the window's connection
    // has no descriptor (SDL's offscreen driver).
    bool startPolling();
    // One sleep in poll() over the wake descriptor, the window's connection and the source's.
    void waitPolling(Clock::time_point deadline);
    // Whether the X server is gone, noted from the connection's poll events (asked again when
    // none are given) before SDL is called with it.
    bool hungUp(short revents);
    void dispatchQueued();
    // The selection's text: the program's own copy while it owns it, else its owner's.
    std::string selectionText(XClipboard::Selection selection) const;

    // False, said once in the log, when the frame could not be drawn.
    bool redraw();
    void drawChanges();
    bool drawn(const std::function<void()>& draw);
    // Tells SDL where the caret is, so that an input method's candidates appear by it.
    void placeInputMethod(const ScreenPlacement& placement);
    void dispatch(const SDL_Event& event);
    // The X server or the Wayland compositor went away: said once, and the app is asked to
    // terminate; the display draws and waits no more.
    void lose();

    WindowFonts fonts_;
    WindowSession video_;
    WindowPresenter presenter_;
    WindowInput events_;
    // On X11, the CLIPBOARD and PRIMARY this program offers; elsewhere SDL's.
    std::unique_ptr<XClipboard> xClipboard_;
    Scene* scene_ = nullptr;
    bool needsDisplay_ = false;
    std::optional<Rect> inputRect_;
    // Everything is to be drawn, not only the damage.
    bool drawAll_ = true;
    DamageRegion damage_;
    // The screen's size that the window was made for.
    Size windowScreen_;
    std::string frameFailure_;
    bool frameFailureLogged_ = false;
    bool lost_ = false;
    bool x11_ = false;
    bool wayland_ = false;
    std::uint32_t wakeEvent_ = 0;
    std::atomic<bool> wakePending_{false};
    Platform::WaitSource* source_ = nullptr;
    // Once polling: wake() writes to wakeFd_ (an eventfd), which the poll watches.
    std::atomic<bool> polling_{false};
    int wakeFd_ = -1;
    int connection_ = -1;
    std::vector<pollfd> pollFds_;
};

} // namespace Device
