#pragma once

#include <optional>
#include <string>

struct SDL_Window;
struct _XDisplay;

namespace Device {

// What the window display asks of the X server under SDL's window, which SDL does not: the scale
// its settings ask for, and that the connection broke. Xlib's own answer to a broken connection
// is to end the process behind the app's back (and SDL, tearing down in the exit that follows,
// waits forever for an answer from the gone server); here the loss is noted and said instead, so
// that the app ends through its lifecycle, and nothing is asked of X after it. A refused request
// is said and does not end the app either.
class XServer
{
public:
    // Watches the window's connection when it is an X11 one. The loss is found inside an Xlib call,
    // which is never returned into: SDL, going on inside the call that found it, reads through null
    // pointers. Inside guarded(), the guard returns false; anywhere else, the loss is said and the
    // process ends at once with ServerLoss::status. Whether it is.
    static bool watch(SDL_Window& window);
    // Makes an SDL call that may read from the connection, which must leave nothing to destroy
    // (it is left midway should the loss be found inside it). False when the connection broke,
    // before or inside the call.
    template <typename Call> static bool guarded(Call call)
    {
        return guardedCall([](void* context) { (*static_cast<Call*>(context))(); }, &call);
    }
    // Says the loss on standard error (ServerLoss), naming the display.
    static void sayLoss();
    // A refused request is said instead of ending the process. Before SDL's video starts: SDL
    // hands errors on to the handler it found, and puts that one back when its video ends.
    static void sayProtocolErrors();
    // The connection broke: no SDL video call may be made any more.
    static bool lost();
    // The connection's socket hung up: noted before any Xlib call finds the loss, since SDL, going
    // on inside the call that found it, reads through null pointers.
    static void hungUp();
    // The display watched, as DISPLAY names it, for messages.
    static const std::string& name();
    // A selection (PRIMARY, or else CLIPBOARD) as its owner sends it, read here rather than by SDL,
    // whose copy ends at the text's first NUL and is empty, without a word, when the owner sends it
    // in pieces (X's INCR transfer, which a text too large for one request takes). nullopt where
    // SDL is to read it: a window that is not X11's, or a selection nobody owns (SDL reads the
    // server's cut buffer then). The app's own selections are read from its copy (XClipboard),
    // never here: its window could not answer while this waits. A text that did not come is
    // said, and empty.
    static std::optional<std::string> selection(SDL_Window& window, bool primary);
    // The selection's text from selection(), else from SDL.
    static std::string selectionText(SDL_Window& window, bool primary);
    // The X connection under SDL's window; nullptr for a window that is not X11's.
    static _XDisplay* x11Display(SDL_Window& window);
    // Pixels per point that the X settings ask for: GDK_SCALE, else the Xft.dpi resource over 96,
    // else 1; 1 for a window that is not X11's.
    static double scale(SDL_Window& window);

private:
    static bool guardedCall(void (*call)(void*), void* context);
};

} // namespace Device
