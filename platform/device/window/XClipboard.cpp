/*
 * Keeps the CLIPBOARD and PRIMARY texts on this side and hands them to other X clients on request,
 * since an X server stores only who owns a selection. Setting a text claims the selection for a
 * hidden window; each paste elsewhere then arrives as a SelectionRequest, which is answered by
 * writing the converted text to a property of the asking window and notifying it. At the program's
 * end the same answering code runs in a loop of its own while a clipboard manager fetches the
 * text. All of it shares SDL's Xlib connection, so an object must go before SDL closes that.
 */
#include "device/window/XClipboard.h"

#include "core/Log.h"
#include "core/Utf8.h"
#include "device/window/XServer.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <iterator>
#include <poll.h>
#include <utility>
#include <vector>

namespace Device {

namespace {

// The text's characters in Latin-1, as the STRING target has them; the text is UTF-8. A character
// outside Latin-1 is "?", as elsewhere on X: a reader of STRING gets the rest of the text.
std::string latin1(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t character : Platform::Utf8::decode(utf8)) {
        // Code points below 0x100 have the same number in Latin-1: "é€", five bytes of UTF-8,
        // becomes the byte 0xE9 and "?".
        out += character < 0x100 ? static_cast<char>(character) : '?';
    }
    return out;
}

// The position shared by Connection::selections and texts_; handle() goes the other way, from an
// atom's position to its text, so both must keep this order.
std::size_t indexOf(XClipboard::Selection selection)
{
    return selection == XClipboard::Selection::Clipboard ? 0 : 1;
}

} // namespace

// The display is SDL's and is not closed here; the window is this class's own and goes with the
// destructor.
struct XClipboard::Connection
{
    Display* display = nullptr;
    Window window = 0;
    // By Selection: CLIPBOARD, PRIMARY.
    std::array<Atom, 2> selections{};
    Atom targets = 0, multiple = 0, atomPair = 0, utf8 = 0, mimeUtf8 = 0, text = 0;
    Atom manager = 0, saveTargets = 0, savedTargets = 0, clipboard = 0;
};

std::unique_ptr<XClipboard> XClipboard::open(SDL_Window& window)
{
    Display* display = XServer::x11Display(window);
    if (display == nullptr) {
        return nullptr;
    }
    auto connection = std::make_unique<Connection>();
    connection->display = display;
    // Never mapped, so nobody sees it: it exists to own selections, receive their events and carry
    // properties. An InputOnly window must have depth 0 and no border.
    connection->window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent,
                                       InputOnly, CopyFromParent, 0, nullptr);
    // Every atom the clipboard names, asked for in one round trip.
    static constexpr std::pair<const char*, Atom Connection::*> named[] = {
        {"TARGETS", &Connection::targets},
        {"MULTIPLE", &Connection::multiple},
        {"ATOM_PAIR", &Connection::atomPair},
        {"UTF8_STRING", &Connection::utf8},
        {"text/plain;charset=utf-8", &Connection::mimeUtf8},
        {"TEXT", &Connection::text},
        {"CLIPBOARD_MANAGER", &Connection::manager},
        {"SAVE_TARGETS", &Connection::saveTargets},
        {"TAVREL_SAVE_TARGETS", &Connection::savedTargets},
        {"CLIPBOARD", &Connection::clipboard},
    };
    std::array<char*, std::size(named)> names{};
    std::array<Atom, std::size(named)> atoms{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = const_cast<char*>(named[i].first);
    }
    // False has the server create the names it does not know yet, so a target can be compared with
    // each atom even if no other client has used it.
    XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data());
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        connection.get()->*named[i].second = atoms[i];
    }
    connection->selections = {connection->clipboard, XA_PRIMARY};
    // SDL hands on every X event it reads once asked to.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return std::unique_ptr<XClipboard>(new XClipboard(std::move(connection)));
}

XClipboard::XClipboard(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

XClipboard::~XClipboard()
{
    // Destroying the window also makes the server drop the selections it owns. After a loss no
    // further request may go out on the dead connection.
    if (!XServer::lost()) {
        XDestroyWindow(connection_->display, connection_->window);
    }
}

bool XClipboard::set(Selection selection, const std::string& text)
{
    // Stored before the claim, so that the first request after it finds the new text. If the claim
    // fails the text stays here, but owned() does not give it out.
    texts_[indexOf(selection)] = text;
    XSetSelectionOwner(connection_->display, connection_->selections[indexOf(selection)], connection_->window,
                       CurrentTime);
    XFlush(connection_->display);
    // XSetSelectionOwner does not report whether the claim took effect; only asking the server
    // tells.
    return owned(selection).has_value();
}

std::optional<std::string> XClipboard::owned(Selection selection) const
{
    // Asked of the server at each call, a round trip, because handle() does not follow
    // SelectionClear and texts_ keeps its old text after another client takes over.
    if (XGetSelectionOwner(connection_->display, connection_->selections[indexOf(selection)]) !=
        connection_->window) {
        return std::nullopt;
    }
    return texts_[indexOf(selection)];
}

bool XClipboard::convert(const std::string& text, Window requestor, Atom target, Atom property) const
{
    const Connection& c = *connection_;
    const auto put = [&](Atom type, int format, const void* data, std::size_t count) {
        XChangeProperty(c.display, requestor, property, type, format, PropModeReplace,
                        static_cast<const unsigned char*>(data), static_cast<int>(count));
    };
    // A pair in a MULTIPLE list may name no property; handle() has already put the target in its
    // place for a single request.
    if (property == None) {
        return false;
    }
    if (target == c.targets) {
        // Must match the targets answered here and in handle(): MULTIPLE is listed although this
        // method refuses it, because convertMultiple() takes it.
        const Atom offered[] = {c.targets, c.multiple, c.utf8, c.mimeUtf8, XA_STRING, c.text};
        put(XA_ATOM, 32, offered, std::size(offered));
    } else if (target == c.utf8 || target == c.mimeUtf8 || target == c.text) {
        // TEXT leaves the encoding to the owner, which says it in the property's type.
        put(target == c.mimeUtf8 ? c.mimeUtf8 : c.utf8, 8, text.data(), text.size());
    } else if (target == XA_STRING) {
        const std::string shown = latin1(text);
        put(XA_STRING, 8, shown.data(), shown.size());
    } else {
        return false;
    }
    return true;
}

bool XClipboard::convertMultiple(const std::string& text, Window requestor, Atom property) const
{
    const Connection& c = *connection_;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so this reads the whole list at once. It is not deleted: the
    // requestor reads it again to see which pairs failed.
    if (property == None ||
        XGetWindowProperty(c.display, requestor, property, 0, LONG_MAX / 4, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success) {
        return false;
    }
    // Xlib gives 32-bit items as longs, which atoms are.
    std::vector<Atom> pairs;
    if (data != nullptr && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        // An odd last atom has no partner and is dropped, so five atoms give two pairs and the
        // loop below can read i + 1.
        pairs.assign(atoms, atoms + count - count % 2);
    }
    if (data != nullptr) {
        XFree(data);
    }
    if (pairs.empty()) {
        return false;
    }
    bool refused = false;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        // A MULTIPLE inside the list is refused, which rules out recursion. With UTF8_STRING to A
        // and image/png to B, A gets the text and B becomes None in the list.
        if (pairs[i] == c.multiple || !convert(text, requestor, pairs[i], pairs[i + 1])) {
            pairs[i + 1] = None;
            refused = true;
        }
    }
    if (refused) {
        XChangeProperty(c.display, requestor, property, type == None ? c.atomPair : type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
    }
    return true;
}

void XClipboard::handle(const XEvent& event)
{
    const Connection& c = *connection_;
    // SDL passes on events of its own windows too; only requests made to this window are answered.
    if (event.type != SelectionRequest || event.xselectionrequest.owner != c.window) {
        return;
    }
    const XSelectionRequestEvent& request = event.xselectionrequest;
    const auto selection = std::find(c.selections.begin(), c.selections.end(), request.selection);
    if (selection == c.selections.end()) {
        return;
    }
    const std::string& text = texts_[static_cast<std::size_t>(selection - c.selections.begin())];
    // Clients of before ICCCM name no property: the target's name is it.
    const Atom property = request.property != None ? request.property : request.target;
    // MULTIPLE gets the property as sent, without the fallback, since that property has to hold
    // the list of pairs.
    const bool answered = request.target == c.multiple
                              ? convertMultiple(text, request.requestor, request.property)
                              : convert(text, request.requestor, request.target, property);
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    // The text is already in the property when this event goes out, so the requestor can read it
    // at once; None tells it that the conversion was refused.
    notify.xselection.property = answered ? property : None;
    notify.xselection.time = request.time;
    XSendEvent(c.display, request.requestor, False, NoEventMask, &notify);
    XFlush(c.display);
}

void XClipboard::handOver()
{
    const Connection& c = *connection_;
    if (!owned(Selection::Clipboard) || XGetSelectionOwner(c.display, c.manager) == None) {
        return;
    }
    // The targets it is to keep: the text's own, not those about the selection.
    const Atom kept[] = {c.utf8, c.mimeUtf8, XA_STRING, c.text};
    // The list has to be on the window before the request below, as the manager reads there which
    // targets to fetch.
    XChangeProperty(c.display, c.window, c.savedTargets, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kept), std::size(kept));
    XConvertSelection(c.display, c.manager, c.saveTargets, c.savedTargets, c.window, CurrentTime);
    XFlush(c.display);
    // The loop no longer runs: what comes for this window is taken here, from Xlib's queue.
    const auto forWindow = [](Display*, XEvent* candidate, XPointer window) {
        return static_cast<Bool>(candidate->xany.window == *reinterpret_cast<const Window*>(window));
    };
    const auto ours = reinterpret_cast<XPointer>(&connection_->window);
    using Clock = std::chrono::steady_clock;
    // One fixed end for the whole exchange: requests answered meanwhile do not extend it.
    const Clock::time_point deadline = Clock::now() + managerPatience;
    for (;;) {
        XEvent event;
        // The queue is emptied before each poll, because events Xlib has already read no longer
        // make the socket readable.
        while (XCheckIfEvent(c.display, &event, forWindow, ours)) {
            if (event.type == SelectionNotify && event.xselection.selection == c.manager) {
                if (event.xselection.property == None) {
                    Platform::Log::warning("window display: the clipboard manager refused to keep the "
                                           "clipboard; its text goes with the app");
                }
                return;
            }
            // The manager fetches the text through ordinary selection requests, which must be
            // answered here before it can report that it is done.
            handle(event);
        }
        // Rounded up, so that 0.4 ms left waits 1 ms instead of counting as over.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            break;
        }
        pollfd ready{ConnectionNumber(c.display), POLLIN, 0};
        // A timeout or an interrupted poll just goes round again to the deadline check. A hang-up
        // is recorded, so that the destructors make no more X calls.
        if (poll(&ready, 1, static_cast<int>(left)) > 0 && (ready.revents & (POLLHUP | POLLERR))) {
            XServer::hungUp();
            return;
        }
    }
    // Some managers own CLIPBOARD_MANAGER but keep copies by watching the CLIPBOARD instead, and
    // never answer: such a one may have the text all the same.
    Platform::Log::warning("window display: the clipboard manager did not say within " +
                           std::to_string(managerPatience.count()) +
                           " s that it kept the clipboard; the app ends without waiting longer");
}

} // namespace Device
