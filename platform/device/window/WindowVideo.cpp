#include "device/window/WindowVideo.h"

#include "device/LaunchArgumentError.h"
#include "device/window/ComposeCache.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace Device {

namespace {

const char* variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The drivers of graphical displays that the environment names. SDL would otherwise fall back to
// its offscreen driver, a window nobody sees.
std::string graphicalDrivers()
{
    std::string drivers;
    if (variable("DISPLAY")) {
        drivers = "x11";
    }
    if (variable("WAYLAND_DISPLAY")) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    return drivers;
}

// libdbus starts a session bus of its own when none is to be found and SDL asks for one (its
// input-method and screensaver support do): a daemon that outlives the app. Where no bus is
// announced and none is at its usual place, the app asks for none.
void refuseToStartASessionBus()
{
    if (variable("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    const char* runtime = variable("XDG_RUNTIME_DIR");
    if (runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) {
        return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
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
    // Without this, SDL's first window surface on Linux opens a test OpenGL context to decide
    // whether to present through a texture, which loads Mesa: slower to start than the plain
    // shared-memory framebuffer that our software frames need.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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

WindowVideo::WindowVideo(int width, int height)
{
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw LaunchArgumentError("window display: cannot open a graphical display (" +
                                  describeEnvironment() + "): " + SDL_GetError());
    }
    window_ = SDL_CreateWindow("TavreliOS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw LaunchArgumentError("window display: cannot open the window: " + reason);
    }
}

WindowVideo::~WindowVideo()
{
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace Device
