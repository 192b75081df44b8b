#pragma once

#include "device/Scene.h"

#include <string_view>

namespace Device {

// What keys, text and clicks in a terminal are to the scene: text and keys go to the app's keyboard
// focus as they come (the focus is the app's, as in the window), the mouse's first button is one
// finger and its secondary button the scene's secondary click.
class TerminalInput
{
public:
    enum class Phase
    {
        Pressed,
        Dragged,
        Released,
        // The secondary button pressed: the scene's secondary click.
        Secondary,
    };

    explicit TerminalInput(Scene& scene) : scene_(scene) {}

    // Printable text typed or pasted, in one piece.
    void text(std::string_view utf8);
    // Ctrl+C, which raw mode makes no signal of, ends the app as the signal would, unless the
    // focused entry has a selection: then it copies that, as in the window.
    void key(KeyPress press);
    // Whether the focused control is an entry, which keys such as Ctrl+Z edit.
    bool editsText() const;
    // The app terminates (Ctrl+C, or the terminal hung up).
    void interrupt();
    // The first mouse button pressed, dragged or released over the point, or the secondary one
    // pressed.
    void mouse(Phase phase, Point point);

private:
    Scene& scene_;
    bool pressed_ = false;
    // After a secondary click: X10's release, which names no button, is that click's.
    bool secondary_ = false;
};

} // namespace Device
