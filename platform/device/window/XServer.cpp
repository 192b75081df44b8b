#include "device/window/XServer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include "core/Log.h"
#include "core/QuotedText.h"
#include "device/window/ServerLoss.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string>

namespace Device {

namespace {

std::atomic<bool> connectionLost{false};

const SDL_SysWMinfo* x11Info(SDL_Window& window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(&window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return &info;
}

// Xlib's own handler writes two lines of its own; the display says one instead.
int quietly(Display*)
{
    return 0;
}

// Where the loss found inside guarded() returns to, on the thread that makes the call.
thread_local std::jmp_buf* lossReturn = nullptr;

// Never returns into the Xlib call that found the loss, nor so into SDL: back to the guard, which
// leaves the app to end through its lifecycle, else the process ends here (with what it wrote).
void noteLoss(Display*, void*)
{
    connectionLost = true;
    if (lossReturn != nullptr) {
        std::longjmp(*lossReturn, 1);
    }
    XServer::sayLoss();
    std::fflush(nullptr);
    std::_Exit(ServerLoss::status);
}

std::atomic<XID> watchedWindow{0};

// Xlib's default answer to any protocol error is to end the process. SDL sends its wake-ups on a
// second connection, which the server may take after the first one's destruction of the window:
// that error at the window's end is harmless and not said; any other is said, and the app goes on.
int reportProtocolError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->resourceid == watchedWindow) {
        return 0;
    }
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    Platform::Log::warning("window display: the X server refused request " +
                           std::to_string(error->request_code) + " (" + text + "); the app goes on");
    return 0;
}

std::string& displayName()
{
    static std::string name;
    return name;
}

// A setting's number when it is one from above 0 to most; 0 otherwise.
double positive(const char* text, double most)
{
    if (text == nullptr) {
        return 0;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text && *end == '\0' && value > 0 && value <= most ? value : 0;
}

double resourceDpi(Display& display)
{
    const char* resources = XResourceManagerString(&display);
    if (resources == nullptr) {
        return 0;
    }
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) {
        return 0;
    }
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
        dpi = positive(std::string(value.addr, value.size > 0 ? value.size - 1 : 0).c_str(), 16 * 96);
    }
    XrmDestroyDatabase(database);
    return dpi;
}

Atom selectionAtom(Display& display, bool primary)
{
    return primary ? XA_PRIMARY : XInternAtom(&display, "CLIPBOARD", False);
}

// How long an owner may take to send its selection: as long as SDL waits, and more for a loaded
// machine.
constexpr std::chrono::seconds ownerPatience{2};

enum class Conversion
{
    Sent,
    // The owner has no text to give (only an image, say): nothing to paste, as anywhere.
    Refused,
    Silent,
};

// Waits for the owner's answer to a conversion asked for `window`.
Conversion awaitConversion(Display& display, Window window, Atom property)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + ownerPatience;
    XEvent event;
    const auto forWindow = [](Display*, XEvent* candidate, XPointer target) {
        return static_cast<Bool>(candidate->type == SelectionNotify &&
                                 candidate->xselection.requestor == *reinterpret_cast<Window*>(target));
    };
    while (!XCheckIfEvent(&display, &event, forWindow, reinterpret_cast<XPointer>(&window))) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return Conversion::Silent;
        }
        pollfd ready{ConnectionNumber(&display), POLLIN, 0};
        poll(&ready, 1, static_cast<int>(left));
    }
    return event.xselection.property == property ? Conversion::Sent : Conversion::Refused;
}

} // namespace

bool XServer::watch(SDL_Window& window)
{
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) {
        return false;
    }
    Display* display = info.info.x11.display;
    displayName() = DisplayString(display);
    watchedWindow = info.info.x11.window;
    XSetIOErrorHandler(quietly);
    XSetIOErrorExitHandler(display, noteLoss, nullptr);
    return true;
}

void XServer::sayProtocolErrors()
{
    XSetErrorHandler(reportProtocolError);
}

bool XServer::guardedCall(void (*call)(void*), void* context)
{
    if (connectionLost) {
        return false;
    }
    std::jmp_buf here;
    std::jmp_buf* const outer = lossReturn;
    if (setjmp(here) != 0) {
        lossReturn = outer;
        return false;
    }
    lossReturn = &here;
    call(context);
    lossReturn = outer;
    return true;
}

void XServer::sayLoss()
{
    ServerLoss::say("the X server " + Platform::QuotedText::excerpt(displayName()));
}

bool XServer::lost()
{
    return connectionLost;
}

void XServer::hungUp()
{
    connectionLost = true;
}

const std::string& XServer::name()
{
    return displayName();
}

std::optional<std::string> XServer::selection(SDL_Window& window, bool primary)
{
    SDL_SysWMinfo info;
    if (connectionLost || !x11Info(window, info)) {
        return std::nullopt;
    }
    Display* display = info.info.x11.display;
    const Window own = info.info.x11.window;
    const Atom selection = selectionAtom(*display, primary);
    const Window owner = XGetSelectionOwner(display, selection);
    if (owner == None) {
        return std::nullopt;
    }
    const std::string which = primary ? "PRIMARY" : "CLIPBOARD";
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "TAVREL_SELECTION", False);
    XConvertSelection(display, selection, utf8, property, own, CurrentTime);
    XFlush(display);
    const Conversion conversion = awaitConversion(*display, own, property);
    if (conversion != Conversion::Sent) {
        if (conversion == Conversion::Silent) {
            Platform::Log::warning("window display: the owner of " + which + " did not send it within " +
                                   std::to_string(ownerPatience.count()) + " s; nothing is pasted");
        }
        return std::string();
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // Deleted as read, as the protocol asks of a requestor.
    if (XGetWindowProperty(display, own, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success) {
        return text;
    }
    if (type == XInternAtom(display, "INCR", False)) {
        const unsigned long size = data != nullptr && format == 32 && count > 0
                                       ? static_cast<unsigned long>(*reinterpret_cast<long*>(data))
                                       : 0;
        Platform::Log::warning("window display: " + which +
                               (size > 0 ? " (at least " + std::to_string(size) + " bytes)" : std::string()) +
                               " is too large for one X transfer, and its owner sends it in pieces, "
                               "which the window display does not take; nothing is pasted");
    } else if (type == utf8 && format == 8 && data != nullptr) {
        text.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return text;
}

std::string XServer::selectionText(SDL_Window& window, bool primary)
{
    if (std::optional<std::string> text = selection(window, primary)) {
        return *text;
    }
    std::unique_ptr<char, decltype(&SDL_free)> text(
        primary ? SDL_GetPrimarySelectionText() : SDL_GetClipboardText(), SDL_free);
    return text ? std::string(text.get()) : std::string();
}

Display* XServer::x11Display(SDL_Window& window)
{
    SDL_SysWMinfo info;
    return x11Info(window, info) ? info.info.x11.display : nullptr;
}

double XServer::scale(SDL_Window& window)
{
    Display* display = x11Display(window);
    if (display == nullptr) {
        return 1;
    }
    if (const double scale = positive(std::getenv("GDK_SCALE"), 16); scale > 0) {
        return scale;
    }
    if (const double dpi = resourceDpi(*display); dpi > 0) {
        return dpi / 96;
    }
    return 1;
}

} // namespace Device
