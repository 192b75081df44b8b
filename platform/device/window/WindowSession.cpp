#include "device/window/WindowSession.h"

#include "core/Log.h"
#include "core/QuotedText.h"
#include "device/LaunchArgumentError.h"
#include "device/SessionBus.h"
#include "device/window/ComposeCache.h"
#include "device/window/DisplayProbe.h"
#include "device/window/IBusContext.h"
#include "device/window/WindowIcon.h"
#include "device/window/XServer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace Device {

namespace {

const char* variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The drivers of the graphical displays that the environment names and whose servers answer,
// Wayland's first: where both are there, X11 is the compositor's stand-in for older programs. SDL
// would otherwise fall back to its offscreen driver, a window nobody sees. Asked once for the
// displays named; a server that does not answer within DisplayProbe::patience is left out, and
// `silence` says which.
struct Drivers
{
    std::string asked; // the display names asked about
    std::string names;
    std::string silence;
    // The connections that asked, held until SDL has made its own.
    std::vector<std::unique_ptr<DeadlineSocket>> probes;
};

Drivers& graphicalDrivers()
{
    static Drivers drivers;
    const char* wayland = variable("WAYLAND_DISPLAY");
    const char* x11 = variable("DISPLAY");
    const std::string asked = std::string(wayland ? wayland : "") + '\0' + (x11 ? x11 : "");
    if (drivers.asked == asked) {
        return drivers;
    }
    drivers = Drivers{asked, {}, {}, {}};
    const auto ask = [](const char* driver, const char* display, const char* server, auto probe) {
        if (display == nullptr) {
            return;
        }
        bool silent = false;
        if (auto answered = probe(display, silent)) {
            drivers.probes.push_back(std::move(answered));
        }
        if (silent) {
            drivers.silence += (drivers.silence.empty() ? "" : ", and ") + std::string(server) + " " +
                               Platform::QuotedText::excerpt(display) + " did not answer within " +
                               std::to_string(DisplayProbe::patience.count() / 1000) + " s";
        } else {
            drivers.names += (drivers.names.empty() ? "" : ",") + std::string(driver);
        }
    };
    ask("wayland", wayland, "the Wayland compositor",
        [](const char* display, bool& silent) { return DisplayProbe::wayland(display, silent); });
    ask("x11", x11, "the X server",
        [](const char* display, bool& silent) { return DisplayProbe::x11(display, silent); });
    if (!drivers.names.empty() && !drivers.silence.empty()) {
        Platform::Log::warning("window display: " + drivers.silence + "; using " + drivers.names);
    }
    return drivers;
}

void setHints(const std::string& drivers)
{
    SessionBus::settleForLibraries();
    ComposeCache::provide();
    // SDL_VIDEODRIVER in the environment still wins (the tests' offscreen driver).
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "x11" : drivers.c_str());
    // A click that also focuses the window is still a touch on the device (SDL drops it otherwise).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Signals belong to the device core, which ends the app through termination.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    XServer::sayProtocolErrors();
}

// SDL's video on the drivers that answered; false with SDL's reason where it did not start.
// Raises LaunchArgumentError when every display named is silent.
bool startVideo()
{
    // Another start while the video runs (the window opened after the launch's probe) is only
    // SDL's count: the displays were asked and the hints set before its first.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    Drivers& drivers = graphicalDrivers();
    if (drivers.names.empty() && !drivers.silence.empty()) {
        throw LaunchArgumentError("window display: " + drivers.silence);
    }
    setHints(drivers.names);
    // Where ibus serves the X display, the window speaks to it itself (IBusContext) and SDL's own
    // client must not take the keys first.
    std::optional<IBusContext::HiddenFromSdl> ibusHidden;
    if ((drivers.names.empty() || drivers.names.rfind("x11", 0) == 0) &&
        IBusContext::address(variable("DISPLAY"))) {
        ibusHidden.emplace();
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    drivers.probes.clear();
    return started;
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
        return std::string(name) +
               (value ? "=" + Platform::QuotedText::excerpt(value) : std::string(" unset"));
    };
    return describe("DISPLAY") + ", " + describe("WAYLAND_DISPLAY");
}

} // namespace

WindowSession::Start::~Start()
{
    if (!XServer::lost()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::unique_ptr<WindowSession::Start> WindowSession::startIfReachable()
{
    if (!variable("WAYLAND_DISPLAY") && !variable("DISPLAY")) {
        return nullptr;
    }
    if (!startVideo()) {
        return nullptr;
    }
    std::unique_ptr<Start> start(new Start);
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
        return nullptr;
    }
    return start;
}

WindowSession::WindowSession(Size screen)
{
    if (!startVideo()) {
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
    if (resize(screen, fittingUsableArea(screen, unitsPerPoint_))) {
        // Centred for the size it has now, not the one it was made with.
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

double WindowSession::fittingUsableArea(Size screen, double unitsPerPoint) const
{
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return unitsPerPoint;
    }
    return std::min({unitsPerPoint, usable.w / screen.width, usable.h / screen.height});
}

WindowSession::~WindowSession()
{
    // After the X server went away, SDL would wait forever for it to confirm the window's end.
    if (!XServer::lost()) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

double WindowSession::density(SDL_Window& window)
{
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(&window, &width, &height);
    SDL_GetWindowSizeInPixels(&window, &pixelWidth, &pixelHeight);
    return width > 0 && pixelWidth > 0 ? static_cast<double>(pixelWidth) / width : 1;
}

void WindowSession::fit(Size screen, double pixelsPerPoint)
{
    resize(screen, pixelsPerPoint / density(*window_));
}

bool WindowSession::resize(Size screen, double unitsPerPoint)
{
    // The smallest a person may make it: a quarter of the screen each way, at the output's scale.
    // First, so that the old minimum does not hold the new size back.
    SDL_SetWindowMinimumSize(window_, windowUnits(screen.width / 4, unitsPerPoint_),
                             windowUnits(screen.height / 4, unitsPerPoint_));
    const int width = windowUnits(screen.width, unitsPerPoint),
              height = windowUnits(screen.height, unitsPerPoint);
    int shownWidth = 0, shownHeight = 0;
    SDL_GetWindowSize(window_, &shownWidth, &shownHeight);
    // SDL waits for the X server to confirm a new size, several round trips: none for the same size.
    if (width == shownWidth && height == shownHeight) {
        return false;
    }
    SDL_SetWindowSize(window_, width, height);
    return true;
}

} // namespace Device
