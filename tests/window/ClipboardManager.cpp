// A clipboard manager of the tests' own, as freedesktop's convention has one. It owns
// CLIPBOARD_MANAGER; asked for SAVE_TARGETS by the CLIPBOARD's owner, it reads the owner's TARGETS,
// then UTF8_STRING, STRING and an image together in one MULTIPLE request, owns CLIPBOARD itself
// with the text it read, and only then answers. It prints "ready" once it owns CLIPBOARD_MANAGER,
// then "asked to keep: ...", "targets: ...", "pairs given back: ..." and "kept N bytes of
// UTF8_STRING, N of STRING", and serves the CLIPBOARD until it is ended. `silent` owns
// CLIPBOARD_MANAGER and never answers; `refuses` answers at once that it keeps nothing.
// Usage: clipboard_manager keeps|silent|refuses (DISPLAY names the server)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

Display* display = nullptr;
Window own = None;

Atom atom(const char* name)
{
    return XInternAtom(display, name, False);
}

// The property's items: bytes for format 8, atoms for format 32; it is deleted as read.
struct Property
{
    Atom type = None;
    std::string bytes;
    std::vector<Atom> atoms;
};

Property read(Window window, Atom property)
{
    Property read;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, window == own, AnyPropertyType,
                           &read.type, &format, &count, &after, &data) != Success) {
        return read;
    }
    if (format == 8) {
        read.bytes.assign(reinterpret_cast<const char*>(data), count);
    } else if (format == 32) {
        read.atoms.assign(reinterpret_cast<const Atom*>(data), reinterpret_cast<const Atom*>(data) + count);
    }
    XFree(data);
    return read;
}

std::string names(const std::vector<Atom>& atoms)
{
    std::string out;
    for (Atom each : atoms) {
        char* name = each == None ? nullptr : XGetAtomName(display, each);
        out += (out.empty() ? "" : " ") + std::string(name != nullptr ? name : "None");
        if (name != nullptr) {
            XFree(name);
        }
    }
    return out;
}

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void notify(const XSelectionRequestEvent& request, Atom property)
{
    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.requestor = request.requestor;
    answer.xselection.selection = request.selection;
    answer.xselection.target = request.target;
    answer.xselection.property = property;
    answer.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &answer);
    XFlush(display);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode != "keeps" && mode != "silent" && mode != "refuses") {
        std::fprintf(stderr, "usage: clipboard_manager keeps|silent|refuses\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "clipboard_manager: cannot open the display\n");
        return 1;
    }
    own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom manager = atom("CLIPBOARD_MANAGER"), clipboard = atom("CLIPBOARD"),
               saveTargets = atom("SAVE_TARGETS"), targets = atom("TARGETS"), multiple = atom("MULTIPLE"),
               utf8 = atom("UTF8_STRING"), utf8Kept = atom("KEPT_UTF8_STRING"),
               stringKept = atom("KEPT_STRING");
    XSetSelectionOwner(display, manager, own, CurrentTime);
    if (XGetSelectionOwner(display, manager) != own) {
        std::fprintf(stderr, "clipboard_manager: CLIPBOARD_MANAGER is another's\n");
        return 1;
    }
    say("ready");
    XSelectionRequestEvent saving{};
    std::string text, latin1;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest && event.xselectionrequest.selection == manager &&
            mode != "silent" && event.xselectionrequest.target == saveTargets) {
            saving = event.xselectionrequest;
            if (mode == "refuses") {
                notify(saving, None);
                continue;
            }
            if (saving.property != None) {
                say("asked to keep: " + names(read(saving.requestor, saving.property).atoms));
            }
            XConvertSelection(display, clipboard, targets, targets, own, CurrentTime);
        } else if (event.type == SelectionNotify && event.xselection.target == targets) {
            say("targets: " + names(read(own, targets).atoms));
            // The image is not offered: its pair is to come back with no property, the others kept.
            const Atom pairs[] = {utf8,      utf8Kept,  atom("image/png"), atom("KEPT_IMAGE"),
                                  XA_STRING, stringKept};
            XChangeProperty(display, own, multiple, atom("ATOM_PAIR"), 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(pairs), std::size(pairs));
            XConvertSelection(display, clipboard, multiple, multiple, own, CurrentTime);
        } else if (event.type == SelectionNotify && event.xselection.target == multiple) {
            if (event.xselection.property == None) {
                say("MULTIPLE refused");
                notify(saving, None);
                continue;
            }
            say("pairs given back: " + names(read(own, multiple).atoms));
            text = read(own, utf8Kept).bytes;
            latin1 = read(own, stringKept).bytes;
            XSetSelectionOwner(display, clipboard, own, CurrentTime);
            say("kept " + std::to_string(text.size()) + " bytes of UTF8_STRING, " +
                std::to_string(latin1.size()) + " of STRING");
            notify(saving, saving.property);
        } else if (event.type == SelectionRequest && event.xselectionrequest.selection == clipboard) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            const Atom offered[] = {targets, utf8, XA_STRING};
            if (request.target == targets) {
                XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered), 3);
            } else if (request.target == utf8 || request.target == XA_STRING) {
                const std::string& given = request.target == utf8 ? text : latin1;
                XChangeProperty(display, request.requestor, request.property, request.target, 8,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(given.data()),
                                static_cast<int>(given.size()));
            }
            const bool served =
                request.target == targets || request.target == utf8 || request.target == XA_STRING;
            notify(request, served ? request.property : None);
        }
    }
}
