#include "device/terminal/TerminalInput.h"

namespace Device {

namespace {

bool isFocusable(const ExposedView& view)
{
    ViewKind kind = view.kind();
    return (kind == ViewKind::Entry || kind == ViewKind::Slider || kind == ViewKind::Button) &&
           view.isHittable();
}

bool is(const ExposedView* view, ViewKind kind)
{
    return view != nullptr && view->kind() == kind;
}

} // namespace

std::vector<const ExposedView*> TerminalInput::focusRing() const
{
    std::vector<const ExposedView*> ring;
    person_.walk([&](const ExposedView& view) {
        if (isFocusable(view)) {
            ring.push_back(&view);
        }
        return true;
    });
    return ring;
}

const ExposedView* TerminalInput::focused() const
{
    auto ring = focusRing();
    // The entry the app is editing has the keys, however it came to (a script, a tap, Tab).
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (ring[i]->isFocused()) {
            focus_ = static_cast<int>(i);
            return ring[i];
        }
    }
    return focus_ >= 0 && focus_ < static_cast<int>(ring.size()) ? ring[static_cast<std::size_t>(focus_)]
                                                                 : nullptr;
}

const ExposedView* TerminalInput::visibleFocus() const
{
    return person_.seesAlert() ? nullptr : focused();
}

void TerminalInput::moveFocus(int step)
{
    auto ring = focusRing();
    if (ring.empty() || person_.seesAlert()) {
        return;
    }
    const ExposedView* current = focused();
    int count = static_cast<int>(ring.size());
    focus_ = focus_ < 0 || focus_ >= count ? (step > 0 ? 0 : count - 1) : (focus_ + step + count) % count;
    const ExposedView& view = *ring[static_cast<std::size_t>(focus_)];
    if (current != nullptr && current->isFocused() && view.kind() != ViewKind::Entry) {
        // Leaving the entry being edited ends its editing, as Return does.
        scene_.keyPressed(Key::Return);
    }
    // The app's own field becomes first responder the way a finger makes it so, ready to go on
    // typing at its end.
    if (view.kind() == ViewKind::Entry) {
        person_.tap(view);
        scene_.keyPressed(Key::End);
    }
}

void TerminalInput::slide(const ExposedView& slider, Key key)
{
    double minimum = slider.minimumValue();
    double maximum = slider.maximumValue();
    double current = slider.value();
    bool down = key == Key::Left || key == Key::Home;
    // At that end already: nothing to drag.
    if (down ? current <= minimum : current >= maximum) {
        return;
    }
    double step = (maximum - minimum) / 10;
    person_.slide(slider, key == Key::Home  ? minimum
                          : key == Key::End ? maximum
                          : down            ? current - step
                                            : current + step);
}

void TerminalInput::text(std::string_view utf8)
{
    if (!person_.seesAlert() && is(focused(), ViewKind::Entry)) {
        scene_.textInput(utf8);
        return;
    }
    for (char c : utf8) {
        if (c == ' ') {
            key(Key::Space);
        }
    }
}

void TerminalInput::key(KeyPress press)
{
    const bool plain = press.modifiers == Modifiers::None;
    if (person_.seesAlert()) {
        // Dismissed as a finger would: a tap on the cancel button, else by the key itself.
        if (plain && (press.key == Key::Return || press.key == Key::Escape) && !person_.tapAlertCancel()) {
            scene_.keyPressed(press);
        }
        return;
    }
    if (press.key == Key::Tab && (plain || press.modifiers == Modifiers::Shift)) {
        moveFocus(plain ? 1 : -1);
        return;
    }
    const ExposedView* view = focused();
    if (is(view, ViewKind::Button) && plain && (press.key == Key::Return || press.key == Key::Space)) {
        person_.tap(*view);
    } else if (is(view, ViewKind::Slider) && plain &&
               (press.key == Key::Left || press.key == Key::Right || press.key == Key::Home ||
                press.key == Key::End)) {
        slide(*view, press.key);
    } else if (is(view, ViewKind::Entry)) {
        if (press == KeyPress{Key::Space}) {
            scene_.textInput(" ");
        } else {
            scene_.keyPressed(press);
        }
    }
}

void TerminalInput::interrupt()
{
    scene_.lifecycle(LifecycleRequest::Terminate);
}

void TerminalInput::mouse(Phase phase, Point point)
{
    switch (phase) {
    case Phase::Pressed: {
        // Keyboard focus follows the click, without a second touch.
        auto ring = focusRing();
        for (int i = static_cast<int>(ring.size()) - 1; i >= 0; --i) {
            if (ring[static_cast<std::size_t>(i)]->frameOnScreen().contains(point)) {
                focus_ = i;
                break;
            }
        }
        pressed_ = true;
        scene_.touchBegan(point);
        break;
    }
    case Phase::Dragged:
        if (pressed_) {
            scene_.touchMoved(point);
        }
        break;
    case Phase::Released:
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
