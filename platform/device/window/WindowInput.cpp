/*
 * Turns the SDL events of one window into calls on the current scene. deliver() is the way in: it
 * answers exposure and resizing itself, lets the input method put out its text and claim key
 * events, then hands what is left to one handler chosen by event type. Between events it remembers
 * whether a touch is going on, whether the snooper took the last key, and which SDL event to drop
 * next for a key the input method took. Mouse positions go through the placement that frames are
 * drawn with, so a click lands on what is shown there.
 */
#include "device/window/WindowInput.h"

#include "device/window/WindowKeys.h"
#include "device/window/WindowPresenter.h"
#include "device/window/WindowSession.h"
#include "device/window/XServer.h"

#include <SDL.h>
#include <SDL_syswm.h>
// Xlib's event names are macros; this file's KeyPress is the device's.
constexpr int xKeyPress = KeyPress;
#undef KeyPress

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Device {

namespace {

// Freeing a cursor asks the X server to; without the server it is left to the process's end.
void freeCursor(SDL_Cursor* cursor)
{
    if (!XServer::lost()) {
        SDL_FreeCursor(cursor);
    }
}

} // namespace

WindowInput::WindowInput(SDL_Window& window, std::function<std::string()> primarySelection)
    : window_(window), primarySelection_(std::move(primarySelection))
{
}

void WindowInput::setScene(Scene* scene)
{
    scene_ = scene;
    // The old scene is not told that its touch ended. Clearing the flag keeps the coming button
    // release from the new scene, which never saw that touch begin.
    touching_ = false;
}

WindowInput::Need WindowInput::deliver(const SDL_Event& event)
{
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        return Need::ShowAgain;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        return Need::DrawAll;
    }
    // Past this point scene_ is set; the handlers and the sink of toScene() use it without a
    // check.
    if (!scene_) {
        return Need::Nothing;
    }
    if (method_) {
        method_->pump(toScene());
        if (swallowed(event)) {
            // A screen reader still hears the key (to echo it) that the input method used.
            if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
                // The answer is ignored: the key is dropped either way, and its text is left to
                // swallow_, so textTaken_ stays as it was.
                snooped(event);
            }
            return Need::Nothing;
        }
    }
    static const std::pair<Uint32, void (WindowInput::*)(const SDL_Event&)> handlers[] = {
        {SDL_MOUSEBUTTONDOWN, &WindowInput::pressed},
        {SDL_MOUSEMOTION, &WindowInput::moved},
        {SDL_MOUSEBUTTONUP, &WindowInput::released},
        {SDL_MOUSEWHEEL, &WindowInput::wheeled},
        {SDL_TEXTINPUT, &WindowInput::typed},
        {SDL_TEXTEDITING, &WindowInput::composed},
        {SDL_KEYDOWN, &WindowInput::keyDown},
        {SDL_KEYUP, &WindowInput::keyUp},
        {SDL_QUIT, &WindowInput::closed},
        {SDL_WINDOWEVENT, &WindowInput::windowChanged},
        {SDL_SYSWMEVENT, &WindowInput::rawEvent},
    };
    // An event type that is not in the table is ignored.
    for (const auto& [type, handler] : handlers) {
        if (type == event.type) {
            (this->*handler)(event);
            break;
        }
    }
    return Need::Nothing;
}

void WindowInput::pressed(const SDL_Event& event)
{
    const bool left = event.button.button == SDL_BUTTON_LEFT;
    const bool right = event.button.button == SDL_BUTTON_RIGHT;
    // One finger at a time: while the left button is held, further presses of any button do
    // nothing.
    if ((!left && !right && event.button.button != SDL_BUTTON_MIDDLE) || touching_) {
        return;
    }
    const std::optional<Point> point = onScreen(event.button.x, event.button.y);
    if (!point) {
        return;
    }
    // A right click is complete on the press. It leaves touching_ unset, so moves after it are
    // hovering.
    if (right) {
        scene_->secondaryClick(*point);
        return;
    }
    if (left) {
        // Stays set until the release, a loss of focus or a new scene; until then moves are sent
        // as touchMoved().
        touching_ = true;
        scene_->touchBegan(*point, WindowKeys::heldModifiers(SDL_GetModState()));
        return;
    }
    // X's middle click: PRIMARY pasted where the pointer is.
    scene_->touchBegan(*point);
    // The whole tap comes before the text: textInput() carries no position, so the tap must first
    // move the focus to what was clicked.
    scene_->touchEnded(*point);
    // The constructor's function must not be empty, as calling an empty std::function throws.
    const std::string primary = primarySelection_();
    if (!primary.empty()) {
        scene_->textInput(primary);
    }
}

void WindowInput::moved(const SDL_Event& event)
{
    if (touching_) {
        // No onScreen() here: a drag may leave the screen, and its points may then be negative or
        // beyond the screen's size.
        scene_->touchMoved(toPoints(event.motion.x, event.motion.y));
    } else {
        // A drag keeps the shape it began with.
        showPointer(event.motion.x, event.motion.y);
        if (const std::optional<Point> point = onScreen(event.motion.x, event.motion.y)) {
            scene_->pointerMoved(*point);
        }
    }
}

void WindowInput::released(const SDL_Event& event)
{
    // A press in the margins never set touching_, so its release is dropped; a release in the
    // margins still ends a touch that began on the screen.
    if (event.button.button == SDL_BUTTON_LEFT && touching_) {
        touching_ = false;
        scene_->touchEnded(toPoints(event.button.x, event.button.y));
    }
}

void WindowInput::wheeled(const SDL_Event& event)
{
    // Up and right are positive unless the system turns the wheel round.
    const int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    // Both axes count as one. With y = 1 and x = 0 a flipped wheel gives -1; y = 1 and x = -1
    // cancel out and nothing is sent.
    const int notches = sign * (event.wheel.y + event.wheel.x);
    if (notches == 0 || touching_) {
        return;
    }
    if (const std::optional<Point> point = onScreen(event.wheel.mouseX, event.wheel.mouseY)) {
        scene_->wheelTurned(*point, notches);
    }
}

void WindowInput::typed(const SDL_Event& event)
{
    // Reads and clears the flag in one step, so a key the snooper took costs one text event at
    // most.
    if (std::exchange(textTaken_, false)) {
        return;
    }
    scene_->textInput(event.text.text);
}

bool WindowInput::snooped(const SDL_Event& event)
{
    return snooper_ && snooper_(WindowKeys::stroke(event.key, window_));
}

void WindowInput::keyUp(const SDL_Event& event)
{
    snooped(event);
}

void WindowInput::composed(const SDL_Event& event)
{
    scene_->markedText(event.edit.text);
}

void WindowInput::keyDown(const SDL_Event& event)
{
    // Set anew by each press handled here, so a taken key that types nothing, such as an arrow,
    // does not cost the next key its text.
    textTaken_ = snooped(event);
    if (textTaken_) {
        return;
    }
    std::optional<KeyPress> press = WindowKeys::decode(event.key.keysym);
    // A plain letter ends here, and its text arrives at typed() instead.
    if (!press) {
        return;
    }
    // The device's own keys, whatever has the focus.
    static const std::pair<KeyPress, Rotation> turns[] = {
        {{Key::Left, Modifiers::Alt}, Rotation::Left},
        {{Key::Right, Modifiers::Alt}, Rotation::Right},
    };
    for (const auto& [turn, rotation] : turns) {
        if (*press == turn) {
            scene_->rotate(rotation);
            return;
        }
    }
    scene_->keyPressed(*press);
}

void WindowInput::setInputMethod(std::unique_ptr<InputMethod> method)
{
    method_ = std::move(method);
    if (method_) {
        // Left on when the method is later removed; rawEvent() then ignores these events.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
}

void WindowInput::compositionTaken()
{
    if (method_) {
        method_->compositionTaken();
    }
}

void WindowInput::caretShownAt(int x, int y, int width, int height)
{
    if (method_) {
        int left = 0, top = 0;
        SDL_GetWindowPosition(&window_, &left, &top);
        // The method is given desktop coordinates: with the window at (100, 50), a caret at (20,
        // 30) is reported at (120, 80).
        method_->caretAt(left + x, top + y, width, height);
    }
}

void WindowInput::rawEvent(const SDL_Event& event)
{
    const SDL_SysWMmsg* message = event.syswm.msg;
    // The message holds a union, so msg.x11 may be read only once the subsystem is known to be
    // X11.
    if (!method_ || message == nullptr || message->subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& raw = message->msg.x11.event;
    if (raw.type != xKeyPress && raw.type != KeyRelease) {
        return;
    }
    const bool taken = method_->takesKey(raw, toScene());
    // Says which SDL event of this key swallowed() is to drop first. A key that was not taken
    // clears the state, and its SDL events pass.
    swallow_ = !taken ? Swallow::Nothing : raw.type == xKeyPress ? Swallow::KeyDown : Swallow::KeyUp;
}

InputMethod::Sink WindowInput::toScene()
{
    // The sink reads scene_ when it is called, not when it is made, so it must not be called
    // without a scene or after this object is gone.
    return [this](InputMethod::Output output, std::string_view text) {
        if (output == InputMethod::Output::Commit) {
            scene_->textInput(text);
        } else {
            scene_->markedText(text);
        }
    };
}

bool WindowInput::swallowed(const SDL_Event& event)
{
    // Each row is a state, the event it drops and the state after it. A taken press starts at
    // KeyDown: SDL_KEYDOWN is dropped and leads to Text, then SDL_TEXTINPUT is dropped and leads
    // to Nothing.
    static const std::pair<Swallow, std::pair<Uint32, Swallow>> steps[] = {
        {Swallow::KeyDown, {SDL_KEYDOWN, Swallow::Text}},
        {Swallow::Text, {SDL_TEXTINPUT, Swallow::Nothing}},
        {Swallow::KeyUp, {SDL_KEYUP, Swallow::Nothing}},
    };
    for (const auto& [state, step] : steps) {
        if (state == swallow_ && step.first == event.type) {
            swallow_ = step.second;
            return true;
        }
    }
    // Any other event ends the wait, so a taken key that typed no text does not swallow the text
    // of a later one.
    swallow_ = Swallow::Nothing;
    return false;
}

void WindowInput::closed(const SDL_Event&)
{
    scene_->lifecycle(LifecycleRequest::Terminate);
}

void WindowInput::windowChanged(const SDL_Event& event)
{
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && touching_) {
        // The finger is lifted elsewhere, where the window does not see it.
        touching_ = false;
        // Sent before the ResignActive request below, so the scene has no open touch when it gets
        // that.
        scene_->touchCancelled();
    }
    const bool focusGained = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    if (method_ && (focusGained || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
        method_->focus(focusGained);
    }
    static const std::pair<Uint8, LifecycleRequest> requests[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, LifecycleRequest::ResignActive},
        {SDL_WINDOWEVENT_FOCUS_GAINED, LifecycleRequest::BecomeActive},
        {SDL_WINDOWEVENT_MINIMIZED, LifecycleRequest::EnterBackground},
        {SDL_WINDOWEVENT_RESTORED, LifecycleRequest::EnterForeground},
    };
    for (const auto& [windowEvent, request] : requests) {
        if (windowEvent == event.window.event) {
            scene_->lifecycle(request);
        }
    }
}

std::optional<Point> WindowInput::onScreen(int x, int y) const
{
    // The margins around the screen are no part of the device.
    const Point point = toPoints(x, y);
    const Size screen = scene_->screenSize();
    // The far edges are outside: on a screen 320 wide, x = 319.5 is on it and x = 320 is not.
    if (point.x < 0 || point.y < 0 || point.x >= screen.width || point.y >= screen.height) {
        return std::nullopt;
    }
    return point;
}

void WindowInput::showPointer(int x, int y)
{
    const std::optional<Point> point = onScreen(x, y);
    SDL_Cursor* wanted = point && scene_->editsTextAt(*point) ? systemCursor(ibeam_, SDL_SYSTEM_CURSOR_IBEAM)
                                                              : systemCursor(arrow_, SDL_SYSTEM_CURSOR_ARROW);
    // SDL is asked only when the shape changes. Where no cursor could be made, the pointer stays
    // as it is.
    if (wanted != nullptr && wanted != shown_) {
        SDL_SetCursor(wanted);
        shown_ = wanted;
    }
}

SDL_Cursor* WindowInput::systemCursor(std::optional<Cursor>& cursor, int kind)
{
    if (!cursor) {
        // A null result is kept as well, so a cursor that cannot be made is tried once and not at
        // every move.
        cursor.emplace(SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(kind)), freeCursor);
    }
    return cursor->get();
}

Point WindowInput::toPoints(int x, int y) const
{
    // SDL gives positions in the window's coordinates, which a high-density output draws with
    // more pixels each.
    const double density = WindowSession::density(window_);
    // With a density of 2, window position 100 is pixel 200, and the placement turns that pixel
    // into a screen point.
    return WindowPresenter::placement(window_, scene_->screenSize()).toPoints(x * density, y * density);
}

} // namespace Device
