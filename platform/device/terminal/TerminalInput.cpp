/*
 * Turns a terminal's text, keys and mouse events into calls on the scene, keeping two flags
 * between mouse events so that each release is matched to what came before it.
 */
#include "device/terminal/TerminalInput.h"

#include "device/Person.h"

#include <utility>

namespace Device {

void TerminalInput::text(std::string_view utf8)
{
    scene_.textInput(utf8);
}

void TerminalInput::key(KeyPress press)
{
    if (press == KeyPress{Key::C, Modifiers::Ctrl}) {
        const ExposedView* focused = Person(scene_).focusedView();
        if (focused == nullptr || focused->selectedText().empty()) {
            interrupt();
            return;
        }
    }
    scene_.keyPressed(press);
}

bool TerminalInput::editsText() const
{
    const ExposedView* focused = Person(scene_).focusedView();
    return focused != nullptr && focused->kind() == ViewKind::Entry;
}

void TerminalInput::interrupt()
{
    scene_.lifecycle(LifecycleRequest::Terminate);
}

void TerminalInput::mouse(Phase phase, Point point)
{
    switch (phase) {
    case Phase::Pressed:
        pressed_ = true;
        secondary_ = false;
        scene_.touchBegan(point);
        break;
    case Phase::Secondary:
        // A secondary press while the first button is down is ignored and leaves the flag false,
        // so the next release still ends the touch.
        secondary_ = !pressed_;
        if (!pressed_) {
            scene_.secondaryClick(point);
        }
        break;
    case Phase::Dragged:
        // The display withholds presses outside the screen's cells but passes on their drags,
        // which stop here.
        if (pressed_) {
            scene_.touchMoved(point);
        }
        break;
    case Phase::Released:
        // The flag is cleared as it is read, so it swallows one release: Secondary, Released,
        // Released gives a secondary click, then a tap.
        if (std::exchange(secondary_, false) && !pressed_) {
            break;
        }
        // A terminal that reports only clicks gives no press first.
        if (!pressed_) {
            scene_.touchBegan(point);
        }
        pressed_ = false;
        scene_.touchEnded(point);
        break;
    }
}

} // namespace Device
