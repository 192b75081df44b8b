#pragma once

#include "device/Person.h"
#include "device/Scene.h"

#include <string_view>
#include <vector>

namespace Device {

// What keys and clicks in a terminal do to the scene. The terminal keeps its own focus ring over
// the views a person can operate (entries, sliders, buttons, depth first), and turns each key into
// the touches and text a person would give the app on a device.
class TerminalInput
{
public:
    enum class Phase
    {
        Pressed,
        Dragged,
        Released,
    };

    explicit TerminalInput(Scene& scene) : scene_(scene), person_(scene) {}

    // Entries, sliders and buttons that can be hit, in depth-first order.
    std::vector<const ExposedView*> focusRing() const;
    // The focused view, or nullptr.
    const ExposedView* focused() const;
    // The focused view where it shows: nullptr while an alert covers the page.
    const ExposedView* visibleFocus() const;

    // Printable text typed or pasted, in one piece: the focused entry gets all of it; elsewhere each
    // space is the Space key.
    void text(std::string_view utf8);
    void key(KeyPress press);
    // Ctrl+C in raw mode: the app terminates.
    void interrupt();
    // A mouse button pressed, dragged or released over the point.
    void mouse(Phase phase, Point point);

private:
    void moveFocus(int step);
    void slide(const ExposedView& slider, Key key);

    Scene& scene_;
    Person person_;
    // Follows the app's first responder when there is one (see focused()).
    mutable int focus_ = -1;
    bool pressed_ = false;
};

} // namespace Device
