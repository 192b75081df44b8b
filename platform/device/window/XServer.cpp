#include "device/window/XServer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include "core/Log.h"

#include <atomic>
#include <cstdlib>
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

Display* x11Display(SDL_Window& window)
{
    SDL_SysWMinfo info;
    return x11Info(window, info) ? info.info.x11.display : nullptr;
}

// Xlib's own handler writes two lines of its own; the display says one instead.
int quietly(Display*)
{
    return 0;
}

// Returning, unlike Xlib's default, leaves the process to the app: every Xlib call on the display
// fails from now on.
void noteLoss(Display*, void*)
{
    connectionLost = true;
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
