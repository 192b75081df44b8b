#pragma once

#include "device/Geometry.h"
#include "device/KeyStroke.h"
#include "device/Scene.h"

struct SDL_Window;
union SDL_Event;

namespace Device {

// What SDL's events in the window are to the scene: the left mouse button is one finger on the
// screen where the window shows it, the middle one pastes X's PRIMARY selection where it clicks,
// typed text, an input method's composition and keys (WindowKeys) go to the keyboard focus
// except Alt+Left and Alt+Right, which turn the device, focus and minimising are lifecycle
// requests, and closing the window terminates the app.
class WindowEvents
{
public:
    // What the window needs after an event, with or without a scene.
    enum class Need
    {
        Nothing,
        ShowAgain, // exposed: the frame as it is
        DrawAll,   // resized: its pixels are new
    };

    explicit WindowEvents(SDL_Window& window) : window_(window) {}

    // From now on events go to the scene, or to none (nullptr); a touch going on is forgotten.
    void setScene(Scene* scene);
    Need deliver(const SDL_Event& event);
    // Every key press and release goes to it first; one it takes, and the text that key types,
    // reach nothing else.
    void setKeySnooper(KeySnooper snooper) { snooper_ = std::move(snooper); }

private:
    void pressed(const SDL_Event& event);
    void moved(const SDL_Event& event);
    void released(const SDL_Event& event);
    void typed(const SDL_Event& event);
    // An input method's composition (preedit).
    void composed(const SDL_Event& event);
    void keyDown(const SDL_Event& event);
    void keyUp(const SDL_Event& event);
    // Whether the snooper took the stroke.
    bool snooped(const SDL_Event& event);
    void closed(const SDL_Event& event);
    void windowChanged(const SDL_Event& event);
    // A position in the window to screen points, through the scale the frame is drawn at.
    Point toPoints(int x, int y) const;

    SDL_Window& window_;
    Scene* scene_ = nullptr;
    bool touching_ = false;
    KeySnooper snooper_;
    // The key pressed last was the snooper's: the text it types is dropped.
    bool textTaken_ = false;
};

} // namespace Device
