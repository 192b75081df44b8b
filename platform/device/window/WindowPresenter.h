#pragma once

#include "device/Geometry.h"
#include "device/window/ScreenPlacement.h"

#include <memory>
#include <vector>

struct SDL_Surface;
struct SDL_Window;

namespace Device {

// The frames of the device's screen in a window, drawn straight into the window's own surface at
// its pixel density: the screen scaled to fit the window with its aspect kept, centred on a neutral
// background, and only the pixels that changed shown again.
class WindowPresenter
{
public:
    // What the next frame draws into.
    struct Frame
    {
        SDL_Surface* surface = nullptr;
        ScreenPlacement placement;
        // Nothing of the last frame is on it (a new surface, or the screen placed anew): all of it
        // is to be drawn.
        bool fresh = true;
    };

    WindowPresenter();
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Where a screen of that size lies in the window's pixels as they are now.
    static ScreenPlacement placement(SDL_Window& window, Size screen);
    // The surface for a frame of a screen of that size; a fresh one has its margins filled.
    // Raises InvalidOperationError when the window has no surface to draw into.
    Frame begin(SDL_Window& window, Size screen);
    // Clears the pixels to the screen's blank colour, before the frame is drawn on them.
    void clear(const ScreenPlacement::Box& pixels);
    // Shows those pixels of the frame drawn last, in one update of the window.
    void present(SDL_Window& window, const std::vector<ScreenPlacement::Box>& pixels);
    // The last frame is of the window's size as it is now.
    bool fits(SDL_Window& window) const;
    // Shows the whole frame again (the window was exposed); nothing before the first frame.
    void presentAgain(SDL_Window& window);

private:
    // The surface the canvas draws into: the window's own when its pixels are 32-bit as the
    // canvas draws them, else one of the window's size that is copied over.
    SDL_Surface* drawable(SDL_Surface& shown);

    // The window's surface of the last frame, valid until the next begin() asks for it again.
    SDL_Surface* shown_ = nullptr;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> converted_;
    ScreenPlacement placement_;
};

} // namespace Device
