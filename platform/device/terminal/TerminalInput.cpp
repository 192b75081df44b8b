#include "device/terminal/TerminalInput.h"

#include "device/terminal/TerminalText.h"

#include <algorithm>

namespace Device {

namespace {

bool isFocusable(const ExposedView& view)
{
    ViewKind kind = view.kind();
    return (kind == ViewKind::Entry || kind == ViewKind::Slider || kind == ViewKind::Button) &&
           view.isHittable();
}

void collect(const ExposedView& view, std::vector<const ExposedView*>& ring)
{
    if (isFocusable(view)) {
        ring.push_back(&view);
    }
    for (std::size_t i = 0; i < view.subviewCount(); ++i) {
        collect(view.subview(i), ring);
    }
}

bool is(const ExposedView* view, ViewKind kind)
{
    return view != nullptr && view->kind() == kind;
}

} // namespace

std::vector<const ExposedView*> TerminalInput::focusRing() const
{
    std::vector<const ExposedView*> ring;
    if (const ExposedView* root = scene_.rootView()) {
        collect(*root, ring);
    }
    return ring;
}

const ExposedView* TerminalInput::focused() const
{
    auto ring = focusRing();
    return focus_ >= 0 && focus_ < static_cast<int>(ring.size()) ? ring[static_cast<std::size_t>(focus_)]
                                                                 : nullptr;
}

bool TerminalInput::alertShown() const
{
    auto alerts = scene_.alerts();
    return !alerts.empty() && alerts.front().shown;
}

void TerminalInput::tap(Point point)
{
    scene_.touchBegan(point);
    scene_.touchEnded(point);
}

void TerminalInput::moveFocus(int step)
{
    auto ring = focusRing();
    if (ring.empty() || alertShown()) {
        return;
    }
    int count = static_cast<int>(ring.size());
    focus_ = focus_ < 0 || focus_ >= count ? (step > 0 ? 0 : count - 1) : (focus_ + step + count) % count;
    const ExposedView& view = *ring[static_cast<std::size_t>(focus_)];
    // The app's own field becomes first responder the way a finger makes it so.
    if (view.kind() == ViewKind::Entry) {
        tap(view.frameOnScreen().center());
    }
}

void TerminalInput::slide(const ExposedView& slider, Key key)
{
    double minimum = slider.minimumValue();
    double maximum = slider.maximumValue();
    double current = slider.value();
    double step = (maximum - minimum) / 10;
    double target = key == Key::Home   ? minimum
                    : key == Key::End  ? maximum
                    : key == Key::Left ? current - step
                                       : current + step;
    target = std::clamp(target, minimum, maximum);
    if (target == current) {
        return;
    }
    scene_.touchBegan(slider.pointForValue(current));
    scene_.touchMoved(slider.pointForValue(target));
    scene_.touchEnded(slider.pointForValue(target));
}

void TerminalInput::character(char32_t character)
{
    if (!alertShown() && is(focused(), ViewKind::Entry)) {
        scene_.textInput(TerminalText::encode(character));
    }
}

void TerminalInput::key(KeyPress press)
{
    const bool plain = press.modifiers == Modifiers::None;
    if (alertShown()) {
        if (plain && (press.key == Key::Return || press.key == Key::Escape)) {
            // Dismissed as a finger would: a tap on the cancel button.
            Rect cancel = scene_.alerts().front().cancelFrame;
            if (cancel.size.width > 0 && cancel.size.height > 0) {
                tap(cancel.center());
            } else {
                scene_.keyPressed(press);
            }
        }
        return;
    }
    if (press.key == Key::Tab && (plain || press.modifiers == Modifiers::Shift)) {
        moveFocus(plain ? 1 : -1);
        return;
    }
    const ExposedView* view = focused();
    if (is(view, ViewKind::Button) && plain && (press.key == Key::Return || press.key == Key::Space)) {
        tap(view->frameOnScreen().center());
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
