#pragma once

#include "device/KeyPress.h"

#include <optional>
#include <vector>

namespace Device {

// What curses reads from the terminal, as key presses: its key codes, the characters that raw
// mode delivers for keys (Tab, Return, Ctrl+letters), and xterm's sequences for modified keys.
class TerminalKeys
{
public:
    struct CodedKey
    {
        int code;
        KeyPress press;
    };

    // Teaches the current curses screen the sequences of modified keys that the terminal's own
    // entry does not name, so that they arrive as one key code instead of Escape and characters.
    void learn();
    // code is a key code when isKeyCode, else a character; nullopt for none of the keys (a
    // printable character is text, not a key).
    std::optional<KeyPress> decode(int code, bool isKeyCode) const;

private:
    // Key codes of the learned sequences.
    std::vector<CodedKey> learned_;
};

} // namespace Device
