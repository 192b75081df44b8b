#pragma once

#include <string>

struct SDL_Window;

namespace Device {

// The window's connection to its display server: X11's or Wayland's.
class WindowConnection
{
public:
    // Its socket, for a wait that polls it together with other file descriptors; -1 for SDL's
    // other drivers, which have none.
    static int descriptor(SDL_Window& window);
    // Whether the window's Wayland connection failed (its compositor went away): SDL then only
    // posts a quit, as a close would. False on X11, whose loss XServer watches, and elsewhere.
    static bool waylandBroken(SDL_Window& window);
    // The Wayland compositor as a message names it: `the Wayland compositor "wayland-0"`.
    static std::string waylandName();
};

} // namespace Device
