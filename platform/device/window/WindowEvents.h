#pragma once

#include "device/Geometry.h"
#include "device/Scene.h"

struct SDL_Window;
union SDL_Event;

namespace Device {

// What SDL's events in the window are to the scene: the left mouse button is one finger, typed
// text and keys (WindowKeys) go to the keyboard focus, focus and minimising are lifecycle
// requests, and closing the window terminates the app.
class WindowEvents
{
public:
    explicit WindowEvents(SDL_Window& window) : window_(window) {}

    // From now on events go to the scene, or to none (nullptr); a touch going on is forgotten.
    void setScene(Scene* scene);
    // Delivers the event; true when it asks for the frame to be shown again (the window was
    // exposed or resized), which holds with or without a scene.
    bool deliver(const SDL_Event& event);

private:
    void pressed(const SDL_Event& event);
    void moved(const SDL_Event& event);
    void released(const SDL_Event& event);
    void typed(const SDL_Event& event);
    void keyDown(const SDL_Event& event);
    void closed(const SDL_Event& event);
    void windowChanged(const SDL_Event& event);
    // Window pixels to screen points.
    Point toPoints(int x, int y) const;

    SDL_Window& window_;
    Scene* scene_ = nullptr;
    bool touching_ = false;
};

} // namespace Device
