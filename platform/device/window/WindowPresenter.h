#pragma once

#include "device/Geometry.h"
#include "device/window/ScreenPlacement.h"

#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace Device {

// The frames of the device's screen in a window, drawn at the window's pixel density: the screen
// scaled to fit the window with its aspect kept, centred on a neutral background, and only the
// pixels that changed shown again. Where the window's own surface has the window's pixels (X11)
// frames are drawn straight into it; where it has fewer (Wayland on a scaled output, whose surface
// SDL makes in points) they are drawn into a frame of the window's pixels and shown through a
// texture of that size.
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

    explicit WindowPresenter(SDL_Window& window);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Where a screen of that size lies in the window's pixels as they are now.
    static ScreenPlacement placement(SDL_Window& window, Size screen);
    // The surface for a frame of a screen of that size; a fresh one has its margins filled.
    // Raises InvalidOperationError when the window has no surface to draw into.
    Frame begin(Size screen);
    // Clears the pixels to the screen's blank colour, before the frame is drawn on them.
    void clear(const ScreenPlacement::Box& pixels);
    // Shows those pixels of the frame drawn last, in one present.
    void present(const std::vector<ScreenPlacement::Box>& pixels);
    // The last frame is of the window's size as it is now.
    bool fits() const;
    // Shows the whole frame again (the window was exposed); nothing before the first frame.
    void presentAgain();

private:
    // The surface that frames are drawn into, of the window's pixels.
    SDL_Surface& target(int width, int height);
    // What the canvas draws into for a window surface: itself when its pixels are 32-bit as the
    // canvas draws them, else a surface of its size that is copied over.
    SDL_Surface& drawable(SDL_Surface& shown);
    void show();

    SDL_Window& window_;
    // Where frames are shown through a texture; nullptr where the window's surface takes them.
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> texture_;
    // The frame drawn into when it is not the window's surface.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> frame_;
    // The window's surface of the last frame, valid until the next begin() asks for it again.
    SDL_Surface* shown_ = nullptr;
    SDL_Surface* drawn_ = nullptr;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    ScreenPlacement placement_;
};

} // namespace Device
