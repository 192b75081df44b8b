/*
 * Turns SDL window events into touches, text, key presses and lifecycle requests on the current
 * scene, and tells the caller whether the window must be shown again or drawn anew. Everything
 * enters through deliver, which answers exposure and resizing itself and looks up a handler for
 * the rest. Two flags carry state between events: touching_ ties moves and the release to a press
 * that was accepted, and textTaken_ ties a text event to the key press before it. Handlers use
 * scene_ unchecked, so they may run only behind deliver's null check.
 */
#include "device/window/WindowEvents.h"

#include "device/window/WindowKeys.h"
#include "device/window/WindowPresenter.h"
#include "device/window/WindowVideo.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace Device {

void WindowEvents::setScene(Scene* scene)
{
    scene_ = scene;
    // Otherwise the next motion or release would reach the new scene as part of a touch it never
    // saw begin.
    touching_ = false;
}

WindowEvents::Need WindowEvents::deliver(const SDL_Event& event)
{
    // These two come before the scene check because the window needs its pixels even when no scene
    // is set.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        return Need::ShowAgain;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        return Need::DrawAll;
    }
    if (!scene_) {
        return Need::Nothing;
    }
    static const std::pair<Uint32, void (WindowEvents::*)(const SDL_Event&)> handlers[] = {
        {SDL_MOUSEBUTTONDOWN, &WindowEvents::pressed},
        {SDL_MOUSEMOTION, &WindowEvents::moved},
        {SDL_MOUSEBUTTONUP, &WindowEvents::released},
        {SDL_TEXTINPUT, &WindowEvents::typed},
        {SDL_TEXTEDITING, &WindowEvents::composed},
        {SDL_KEYDOWN, &WindowEvents::keyDown},
        {SDL_KEYUP, &WindowEvents::keyUp},
        {SDL_QUIT, &WindowEvents::closed},
        {SDL_WINDOWEVENT, &WindowEvents::windowChanged},
    };
    for (const auto& [type, handler] : handlers) {
        if (type == event.type) {
            (this->*handler)(event);
            break;
        }
    }
    return Need::Nothing;
}

void WindowEvents::pressed(const SDL_Event& event)
{
    const bool left = event.button.button == SDL_BUTTON_LEFT;
    // While the left button is held, another press is dropped, so the scene has one touch at a
    // time.
    if ((!left && event.button.button != SDL_BUTTON_MIDDLE) || touching_) {
        return;
    }
    // The margins around the screen are no part of the device.
    const Point point = toPoints(event.button.x, event.button.y);
    const Size screen = scene_->screenSize();
    // The far edges are outside: on a screen 375 points wide, x = 374.5 is accepted and x = 375 is
    // not.
    if (point.x < 0 || point.y < 0 || point.x >= screen.width || point.y >= screen.height) {
        return;
    }
    if (left) {
        touching_ = true;
        scene_->touchBegan(point);
        return;
    }
    // X's middle click: PRIMARY pasted where the pointer is.
    scene_->touchBegan(point);
    // The tap is complete before the text is sent, so the scene can move its focus first.
    scene_->touchEnded(point);
    std::unique_ptr<char, decltype(&SDL_free)> primary(SDL_GetPrimarySelectionText(), SDL_free);
    if (primary && *primary) {
        scene_->textInput(primary.get());
    }
}

void WindowEvents::moved(const SDL_Event& event)
{
    if (touching_) {
        // No bounds check here: a drag that began on the screen may go on into the margins, with
        // negative or too large points.
        scene_->touchMoved(toPoints(event.motion.x, event.motion.y));
    }
}

void WindowEvents::released(const SDL_Event& event)
{
    if (event.button.button == SDL_BUTTON_LEFT && touching_) {
        touching_ = false;
        scene_->touchEnded(toPoints(event.button.x, event.button.y));
    }
}

void WindowEvents::typed(const SDL_Event& event)
{
    // Reading the flag clears it, so one taken key drops one text event at most.
    if (std::exchange(textTaken_, false)) {
        return;
    }
    scene_->textInput(event.text.text);
}

bool WindowEvents::snooped(const SDL_Event& event)
{
    return snooper_ && snooper_(WindowKeys::stroke(event.key, window_));
}

void WindowEvents::keyUp(const SDL_Event& event)
{
    snooped(event);
}

void WindowEvents::composed(const SDL_Event& event)
{
    scene_->markedText(event.edit.text);
}

void WindowEvents::keyDown(const SDL_Event& event)
{
    // Set anew at each press, so a taken key that types nothing does not cost the next key its
    // text.
    textTaken_ = snooped(event);
    if (textTaken_) {
        return;
    }
    std::optional<KeyPress> press = WindowKeys::decode(event.key.keysym);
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

void WindowEvents::closed(const SDL_Event&)
{
    scene_->lifecycle(LifecycleRequest::Terminate);
}

void WindowEvents::windowChanged(const SDL_Event& event)
{
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && touching_) {
        // The finger is lifted elsewhere, where the window does not see it.
        touching_ = false;
        // Sent before the resign request below; a button release that still arrives finds
        // touching_ false and is ignored.
        scene_->touchCancelled();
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

Point WindowEvents::toPoints(int x, int y) const
{
    // SDL gives positions in the window's coordinates, which a high-density output draws with
    // more pixels each.
    const double density = WindowVideo::density(window_);
    // At density 2, a click at x = 100 is pixel 200, which the placement then maps to points.
    return WindowPresenter::placement(window_, scene_->screenSize()).toPoints(x * density, y * density);
}

} // namespace Device
