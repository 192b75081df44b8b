#pragma once

#include "device/Display.h"
#include "device/window/WindowEvents.h"
#include "device/window/WindowFonts.h"
#include "device/window/WindowPresenter.h"
#include "device/window/WindowVideo.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Device {

// The simulated screen in an SDL2 window of 375 x 667 points, its frames drawn at scale 2
// (WindowPresenter). It is also the run loop's waiter: it redraws when something changed, then
// sleeps in SDL's event wait and hands the events to the scene (WindowEvents).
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
    void attach(Scene& scene) override;
    void detach() override;
    void setNeedsDisplay() override { needsDisplay_ = true; }
    Platform::RunLoopWaiter* waiter() override { return this; }
    void screenshot(const std::string& path) override;
    const TextMetrics& textMetrics() const override { return fonts_; }
    std::string clipboard() const override;
    void setClipboard(const std::string& text) override;

private:
    void wait() override;
    void wake() override;

    // False, said once in the log, when the frame could not be drawn.
    bool redraw();
    bool drawn(const std::function<void()>& draw);
    void dispatch(const SDL_Event& event);

    WindowFonts fonts_;
    WindowVideo video_;
    WindowPresenter presenter_;
    WindowEvents events_;
    Scene* scene_ = nullptr;
    bool needsDisplay_ = false;
    std::string frameFailure_;
    bool frameFailureLogged_ = false;
    std::uint32_t wakeEvent_ = 0;
    std::atomic<bool> wakePending_{false};
};

} // namespace Device
