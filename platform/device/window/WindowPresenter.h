#pragma once

struct SDL_Surface;
struct SDL_Window;

namespace Device {

// The frames of the device's screen in a window: each drawn into a software framebuffer of a fixed
// size (the screenshot's pixels), then shown in the window at the window's own pixel density.
class WindowPresenter
{
public:
    // A blank frame of that many pixels; raises LaunchArgumentError with SDL's reason when it
    // cannot be made.
    WindowPresenter(int width, int height);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // The frame, blank again, to draw the next one into.
    SDL_Surface& newFrame();
    // The frame last drawn.
    SDL_Surface& frame() { return *frame_; }
    // Shows the frame in the window: as it is, halved, or scaled to the window's pixels. Raises
    // InvalidOperationError when the window has no surface to show it on.
    void present(SDL_Window& window) const;

private:
    SDL_Surface* frame_;
};

} // namespace Device
