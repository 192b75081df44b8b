#pragma once

#include "device/KeyPress.h"
#include "device/KeyStroke.h"

#include <optional>

struct SDL_Keysym;
struct SDL_KeyboardEvent;
struct SDL_Window;

namespace Device {

// SDL's key-down events as key presses, and SDL's key events as X's key strokes.
class WindowKeys
{
public:
    // The press, or nullopt for a key the device has no name for, and for a press that types text
    // (a letter or the space bar without Ctrl or Alt): that comes as SDL's text input instead.
    static std::optional<KeyPress> decode(const SDL_Keysym& keysym);
    // The event as X has it, asked of the window's X server where there is one.
    static KeyStroke stroke(const SDL_KeyboardEvent& event, SDL_Window& window);
};

} // namespace Device
