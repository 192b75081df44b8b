#include "device/window/WindowEvents.h"

#include "device/Simulator.h"
#include "device/window/WindowKeys.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace Device {

void WindowEvents::setScene(Scene* scene)
{
    scene_ = scene;
    touching_ = false;
}

bool WindowEvents::deliver(const SDL_Event& event)
{
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        return true;
    }
    if (!scene_) {
        return false;
    }
    static const std::pair<Uint32, void (WindowEvents::*)(const SDL_Event&)> handlers[] = {
        {SDL_MOUSEBUTTONDOWN, &WindowEvents::pressed},   {SDL_MOUSEMOTION, &WindowEvents::moved},
        {SDL_MOUSEBUTTONUP, &WindowEvents::released},    {SDL_TEXTINPUT, &WindowEvents::typed},
        {SDL_KEYDOWN, &WindowEvents::keyDown},           {SDL_QUIT, &WindowEvents::closed},
        {SDL_WINDOWEVENT, &WindowEvents::windowChanged},
    };
    for (const auto& [type, handler] : handlers) {
        if (type == event.type) {
            (this->*handler)(event);
            break;
        }
    }
    return false;
}

void WindowEvents::pressed(const SDL_Event& event)
{
    if (event.button.button == SDL_BUTTON_LEFT && !touching_) {
        touching_ = true;
        scene_->touchBegan(toPoints(event.button.x, event.button.y));
    }
}

void WindowEvents::moved(const SDL_Event& event)
{
    if (touching_) {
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
    scene_->textInput(event.text.text);
}

void WindowEvents::keyDown(const SDL_Event& event)
{
    if (std::optional<KeyPress> press = WindowKeys::decode(event.key.keysym)) {
        scene_->keyPressed(*press);
    }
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
    int width = static_cast<int>(Simulator::screenSize.width);
    int height = static_cast<int>(Simulator::screenSize.height);
    SDL_GetWindowSize(&window_, &width, &height);
    return {x * Simulator::screenSize.width / std::max(width, 1),
            y * Simulator::screenSize.height / std::max(height, 1)};
}

} // namespace Device
