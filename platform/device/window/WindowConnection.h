#pragma once

struct SDL_Window;

namespace Device {

// The socket of the window's connection to its display server, for a wait that polls it together
// with other file descriptors: X11's or Wayland's; -1 for SDL's other drivers, which have none.
class WindowConnection
{
public:
    static int descriptor(SDL_Window& window);
};

} // namespace Device
