#pragma once

#include "device/KeyPress.h"

#include <optional>

struct SDL_Keysym;

namespace Device {

// SDL's key-down events as key presses.
class WindowKeys
{
public:
    // The press, or nullopt for a key the device has no name for, and for a press that types text
    // (a letter or the space bar without Ctrl or Alt): that comes as SDL's text input instead.
    static std::optional<KeyPress> decode(const SDL_Keysym& keysym);
    // SDL's modifier state (SDL_Keymod) as the modifiers held.
    static Modifiers heldModifiers(unsigned state);
};

} // namespace Device
