#pragma once

struct SDL_Window;

namespace Device {

// The window's icon for task bars and window switchers (_NET_WM_ICON on X11): the program's 64x64
// hicolor icon, the same PNG that is installed for the desktop entry, built into the module.
class WindowIcon
{
public:
    // Gives the window the icon; an icon that cannot be decoded is said on standard error and the
    // window goes on without one.
    static void set(SDL_Window& window);
};

} // namespace Device
