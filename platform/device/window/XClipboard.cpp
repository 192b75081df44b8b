#include "device/window/XClipboard.h"

#include "core/Utf8.h"
#include "device/window/XServer.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace Device {

namespace {

// The text's characters in Latin-1, as the STRING target has them; the text is UTF-8.
std::string latin1(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t character : Platform::Utf8::decode(utf8)) {
        out += character < 0x100 ? static_cast<char>(character) : '?';
    }
    return out;
}

} // namespace

struct XClipboard::Connection
{
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, targets = 0, utf8 = 0, mimeUtf8 = 0, text = 0;
};

std::unique_ptr<XClipboard> XClipboard::open(SDL_Window& window)
{
    Display* display = XServer::x11Display(window);
    if (display == nullptr) {
        return nullptr;
    }
    auto connection = std::make_unique<Connection>();
    connection->display = display;
    connection->window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent,
                                       InputOnly, CopyFromParent, 0, nullptr);
    connection->clipboard = XInternAtom(display, "CLIPBOARD", False);
    connection->targets = XInternAtom(display, "TARGETS", False);
    connection->utf8 = XInternAtom(display, "UTF8_STRING", False);
    connection->mimeUtf8 = XInternAtom(display, "text/plain;charset=utf-8", False);
    connection->text = XInternAtom(display, "TEXT", False);
    // SDL hands on every X event it reads once asked to.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return std::unique_ptr<XClipboard>(new XClipboard(std::move(connection)));
}

XClipboard::XClipboard(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

XClipboard::~XClipboard()
{
    if (!XServer::lost()) {
        XDestroyWindow(connection_->display, connection_->window);
    }
}

bool XClipboard::set(const std::string& text)
{
    text_ = text;
    XSetSelectionOwner(connection_->display, connection_->clipboard, connection_->window, CurrentTime);
    XFlush(connection_->display);
    return owned().has_value();
}

std::optional<std::string> XClipboard::owned() const
{
    if (XGetSelectionOwner(connection_->display, connection_->clipboard) != connection_->window) {
        return std::nullopt;
    }
    return text_;
}

void XClipboard::handle(const XEvent& event)
{
    const Connection& c = *connection_;
    if (event.type != SelectionRequest || event.xselectionrequest.owner != c.window ||
        event.xselectionrequest.selection != c.clipboard) {
        return;
    }
    const XSelectionRequestEvent& request = event.xselectionrequest;
    // Clients of before ICCCM name no property: the target's name is it.
    const Atom property = request.property != None ? request.property : request.target;
    bool answered = true;
    if (request.target == c.targets) {
        const Atom offered[] = {c.targets, c.utf8, c.mimeUtf8, XA_STRING, c.text};
        XChangeProperty(c.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), std::size(offered));
    } else if (request.target == c.utf8 || request.target == c.mimeUtf8 || request.target == c.text) {
        // TEXT leaves the encoding to the owner, which says it in the property's type.
        const Atom type = request.target == c.mimeUtf8 ? c.mimeUtf8 : c.utf8;
        XChangeProperty(c.display, request.requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
    } else if (request.target == XA_STRING) {
        const std::string shown = latin1(text_);
        XChangeProperty(c.display, request.requestor, property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(shown.data()), static_cast<int>(shown.size()));
    } else {
        answered = false;
    }
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = answered ? property : None;
    notify.xselection.time = request.time;
    XSendEvent(c.display, request.requestor, False, NoEventMask, &notify);
    XFlush(c.display);
}

} // namespace Device
