#pragma once

#include "device/Geometry.h"
#include "device/KeyStroke.h"
#include "device/Scene.h"
#include "device/window/InputMethod.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Cursor;
struct SDL_Window;
union SDL_Event;

namespace Device {

// What SDL's events in the window are to the scene: the left mouse button is one finger on the
// screen where the window shows it (with the modifiers held), the middle one pastes X's PRIMARY
// selection where it clicks, the wheel goes to the view under the pointer (an I-beam over
// entries),
// typed text, an input method's composition and keys (WindowKeys) go to the keyboard focus
// except Alt+Left and Alt+Right, which turn the device, focus and minimising are lifecycle
// requests, and closing the window terminates the app. With an input method of the window's own,
// each X key event goes to it first: what it commits and composes reaches the scene before the
// key's own SDL events, which are dropped when it took the key.
class WindowInput
{
public:
    // What the window needs after an event, with or without a scene.
    enum class Need
    {
        Nothing,
        ShowAgain, // exposed: the frame as it is
        DrawAll,   // resized: its pixels are new
    };

    // The middle button pastes what primarySelection gives.
    WindowInput(SDL_Window& window, std::function<std::string()> primarySelection);

    // From now on events go to the scene, or to none (nullptr); a touch going on is forgotten.
    void setScene(Scene* scene);
    Need deliver(const SDL_Event& event);
    // Every key press and release goes to it first; one it takes, and the text that key types,
    // reach nothing else.
    void setKeySnooper(KeySnooper snooper) { snooper_ = std::move(snooper); }
    // From now on keys go to the method first (SDL's X events are turned on for it); nullptr: none.
    void setInputMethod(std::unique_ptr<InputMethod> method);
    // The app took the composition into its text itself.
    void compositionTaken();
    // The caret shows there, in the window's coordinates.
    void caretShownAt(int x, int y, int width, int height);

private:
    void pressed(const SDL_Event& event);
    void moved(const SDL_Event& event);
    void released(const SDL_Event& event);
    // The wheel over the screen, by whole notches.
    void wheeled(const SDL_Event& event);
    void typed(const SDL_Event& event);
    // An input method's composition (preedit).
    void composed(const SDL_Event& event);
    void keyDown(const SDL_Event& event);
    // X's own event, for the input method.
    void rawEvent(const SDL_Event& event);
    // What the input method commits and composes, to the scene.
    InputMethod::Sink toScene();
    // Whether the event is one of those SDL made of a key the input method took.
    bool swallowed(const SDL_Event& event);
    void keyUp(const SDL_Event& event);
    // Whether the snooper took the stroke.
    bool snooped(const SDL_Event& event);
    void closed(const SDL_Event& event);
    void windowChanged(const SDL_Event& event);
    // A position in the window to screen points, through the scale the frame is drawn at.
    Point toPoints(int x, int y) const;
    // The same, or nullopt where the window shows no part of the screen.
    std::optional<Point> onScreen(int x, int y) const;
    // The pointer over the window: an I-beam over an entry, the arrow elsewhere.
    void showPointer(int x, int y);
    using Cursor = std::unique_ptr<SDL_Cursor, void (*)(SDL_Cursor*)>;
    // The cursor of SDL's kind, made the first time it is asked for.
    static SDL_Cursor* systemCursor(std::optional<Cursor>& cursor, int kind);

    SDL_Window& window_;
    std::function<std::string()> primarySelection_;
    Scene* scene_ = nullptr;
    bool touching_ = false;
    // SDL's system cursors, each made when the pointer first needs it (a launch needs neither: each
    // reads the cursor theme and asks the X server); null where the video driver has none (offscreen).
    std::optional<Cursor> arrow_, ibeam_;
    SDL_Cursor* shown_ = nullptr;
    KeySnooper snooper_;
    // The key pressed last was the snooper's: the text it types is dropped.
    bool textTaken_ = false;
    std::unique_ptr<InputMethod> method_;
    // SDL makes a key press into its key event and then its text, right after the X event: while
    // the input method has taken a key, the next of them still to drop.
    enum class Swallow
    {
        Nothing,
        KeyDown,
        Text,
        KeyUp,
    } swallow_ = Swallow::Nothing;
};

} // namespace Device
