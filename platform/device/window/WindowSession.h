#pragma once

#include "device/Geometry.h"

#include <memory>

struct SDL_Window;

namespace Device {

// SDL's video on a graphical display and the device's window on it: the environment's display
// found (X11 or Wayland, never the offscreen or dummy driver SDL falls back to on its own), SDL's
// video started and the window opened, hidden until it is shown.
class WindowSession
{
public:
    // One start of SDL's video on a graphical display, given back when it goes.
    class Start
    {
    public:
        Start(const Start&) = delete;
        Start& operator=(const Start&) = delete;
        ~Start();

    private:
        friend class WindowSession;
        Start() = default;
    };

    // A start of the video where a graphical display is reachable, nullptr (nothing left
    // started) where not. SDL counts the starts of its video: a window opened while it lives
    // starts nothing again.
    static std::unique_ptr<Start> startIfReachable();

    // Starts the video and opens a resizable window for a screen of that size in points, at the
    // scale the output's settings ask for, or smaller with the same aspect where the desktop's
    // usable area (the output less its panels) is smaller than that; raises LaunchArgumentError with SDL's
    // reason when there is no display to open it on.
    explicit WindowSession(Size screen);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    SDL_Window* window() const { return window_; }
    // The window's pixels per unit of its size, as SDL counts positions (more than 1 on a
    // high-density Wayland output); 1 while either is unknown.
    static double density(SDL_Window& window);
    // Resizes the window to show a screen of that size (turned) at that many pixels a point.
    void fit(Size screen, double pixelsPerPoint);

private:
    // Whether the window's size changed for it.
    bool resize(Size screen, double unitsPerPoint);
    // The scale, made smaller where the screen at that scale would not fit the usable area.
    double fittingUsableArea(Size screen, double unitsPerPoint) const;

    SDL_Window* window_ = nullptr;
    // Window coordinates a point takes at the output's own scale.
    double unitsPerPoint_ = 1;
};

} // namespace Device
