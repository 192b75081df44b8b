#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Device {

// One press or release of a key of the desktop's keyboard, as X names it: what assistive
// technology hears of every key before the app does (a screen reader's commands, its echo).
struct KeyStroke
{
    bool pressed = true;
    // X's keysym, with the level the modifiers choose ('A' with Shift), and its hardware keycode
    // (0 where there is no X server to say it).
    std::uint32_t keysym = 0;
    std::uint32_t keycode = 0;
    // X's modifier mask: Shift 1, Lock 2, Control 4, Mod1 (Alt) 8, Mod2 (Num Lock) 16, Mod4 64.
    std::uint32_t modifiers = 0;
    // The character it types, else the keysym's name ("Return", "Insert").
    std::string text;
    // Milliseconds, from any start.
    std::uint32_t time = 0;
};

// Hears each key stroke before the app does; true when it took the stroke for itself, which then
// goes no further (nor the text it types).
using KeySnooper = std::function<bool(const KeyStroke&)>;

} // namespace Device
