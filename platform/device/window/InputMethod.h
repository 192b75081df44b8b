#pragma once

#include <functional>
#include <string_view>

// Xlib's event, without Xlib's macros in every file that passes one on.
union _XEvent;

namespace Device {

// An input method that the window speaks to itself (IBusContext): each key goes to it before the
// app sees it, and what it commits or composes comes back through a sink, in the order it said so.
class InputMethod
{
public:
    enum class Output
    {
        Commit,      // text to insert where the caret is
        Composition, // the text being composed (preedit), "" once there is none
    };
    using Sink = std::function<void(Output, std::string_view)>;

    virtual ~InputMethod() = default;

    // A key pressed or released, as X gave it. True when the method took it, so that the app must
    // not have it; a key it hands back (after committing what it ended) is not taken.
    virtual bool takesKey(const _XEvent& key, const Sink& sink) = 0;
    // The window gained or lost the keyboard focus.
    virtual void focus(bool in) = 0;
    // The app has taken the composition into its text itself (the focus moved): the method
    // forgets it, and the commit of it that the method may still send is dropped.
    virtual void compositionTaken() = 0;
    // Where the caret is on the desktop (X's root window), for the method's candidate window.
    virtual void caretAt(int x, int y, int width, int height) = 0;
    // What the method sent since it was last asked (a commit after a focus change).
    virtual void pump(const Sink& sink) = 0;
};

} // namespace Device
