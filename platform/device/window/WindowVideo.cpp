#include "device/window/WindowVideo.h"

#include "device/LaunchArgumentError.h"
#include "device/SessionBus.h"
#include "device/window/ComposeCache.h"
#include "device/window/WindowIcon.h"
#include "device/window/XServer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Device {

namespace {

const char* variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The drivers of graphical displays that the environment names, Wayland's first: where both are
// there, X11 is the compositor's stand-in for older programs. SDL would otherwise fall back to its
// offscreen driver, a window nobody sees.
std::string graphicalDrivers()
{
    std::string drivers;
    if (variable("WAYLAND_DISPLAY")) {
        drivers = "wayland";
    }
    if (variable("DISPLAY")) {
        drivers += drivers.empty() ? "x11" : ",x11";
    }
    return drivers;
}

// libdbus starts a session bus of its own when none is to be found and SDL asks for one (its
// input-method and screensaver support do): a daemon that outlives the app. Where no bus is
// announced, the app asks for none.
void refuseToStartASessionBus()
{
    if (!SessionBus::isAnnounced()) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
}

void setHints()
{
    refuseToStartASessionBus();
    ComposeCache::provide();
    // SDL_VIDEODRIVER in the environment still wins (the tests' offscreen driver).
    const std::string drivers = graphicalDrivers();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "x11" : drivers.c_str());
    // A click that also focuses the window is still a touch on the device (SDL drops it otherwise).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Signals belong to the device core, which ends the app through termination.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    XServer::sayProtocolErrors();
}

// How the window's surface reaches the screen, once the driver is known. X11 has a shared-memory
// framebuffer: without this SDL's first window surface opens a test OpenGL context to decide
// whether to present through a texture instead, which loads Mesa and is slower to start. Wayland
// has no framebuffer of its own, so a surface there is always a texture's.
void setFramebufferHint()
{
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, driver == "wayland" ? "1" : "0");
}

int windowUnits(double points, double unitsPerPoint)
{
    return std::max(1, static_cast<int>(std::lround(points * unitsPerPoint)));
}

std::string describeEnvironment()
{
    const auto describe = [](const char* name) {
        const char* value = variable(name);
        return std::string(name) + (value ? std::string("=") + value : std::string(" unset"));
    };
    return describe("DISPLAY") + ", " + describe("WAYLAND_DISPLAY");
}

} // namespace

WindowVideo::Start::~Start()
{
    if (!XServer::lost()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::unique_ptr<WindowVideo::Start> WindowVideo::startIfReachable()
{
    if (graphicalDrivers().empty()) {
        return nullptr;
    }
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return nullptr;
    }
    std::unique_ptr<Start> start(new Start);
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
        return nullptr;
    }
    return start;
}

WindowVideo::WindowVideo(Size screen)
{
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw LaunchArgumentError("window display: cannot open a graphical display (" +
                                  describeEnvironment() + "): " + SDL_GetError());
    }
    setFramebufferHint();
    window_ = SDL_CreateWindow("TavreliOS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               windowUnits(screen.width, 1), windowUnits(screen.height, 1),
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw LaunchArgumentError("window display: cannot open the window: " + reason);
    }
    WindowIcon::set(*window_);
    // X11 counts a window in pixels, so a high-density screen needs a window as many times larger;
    // Wayland counts in points and SDL gives the window the output's pixels itself.
    unitsPerPoint_ = XServer::scale(*window_);
    resize(screen, unitsPerPoint_);
}

WindowVideo::~WindowVideo()
{
    // After the X server went away, SDL would wait forever for it to confirm the window's end.
    if (!XServer::lost()) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

double WindowVideo::density(SDL_Window& window)
{
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(&window, &width, &height);
    SDL_GetWindowSizeInPixels(&window, &pixelWidth, &pixelHeight);
    return width > 0 && pixelWidth > 0 ? static_cast<double>(pixelWidth) / width : 1;
}

void WindowVideo::fit(Size screen, double pixelsPerPoint)
{
    resize(screen, pixelsPerPoint / density(*window_));
}

void WindowVideo::resize(Size screen, double unitsPerPoint)
{
    // The smallest a person may make it: a quarter of the screen each way, at the output's scale.
    // First, so that the old minimum does not hold the new size back.
    SDL_SetWindowMinimumSize(window_, windowUnits(screen.width / 4, unitsPerPoint_),
                             windowUnits(screen.height / 4, unitsPerPoint_));
    SDL_SetWindowSize(window_, windowUnits(screen.width, unitsPerPoint),
                      windowUnits(screen.height, unitsPerPoint));
}

} // namespace Device
