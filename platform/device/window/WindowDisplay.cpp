#include "device/window/WindowDisplay.h"

#include "core/InvalidOperationError.h"
#include "device/LaunchArgumentError.h"
#include "device/Simulator.h"
#include "device/window/PngWriter.h"
#include "device/window/WindowCanvas.h"
#include "device/window/WindowKeys.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace Device {

namespace {

constexpr double scale = Simulator::screenScale;
constexpr int pointWidth = static_cast<int>(Simulator::screenSize.width);
constexpr int pointHeight = static_cast<int>(Simulator::screenSize.height);
constexpr Color background{255, 255, 255, 255};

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

void setHints()
{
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

// Starts SDL's video on a real graphical driver (never the offscreen or dummy one SDL falls back to
// on its own); false, with nothing left started, when there is none.
bool startGraphicalVideo()
{
    if (graphicalDrivers().empty()) {
        return false;
    }
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

std::string describeEnvironment()
{
    const auto describe = [](const char* name) {
        const char* value = variable(name);
        return std::string(name) + (value ? std::string("=") + value : std::string(" unset"));
    };
    return describe("DISPLAY") + ", " + describe("WAYLAND_DISPLAY");
}

std::uint32_t registeredWakeEvent()
{
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}

// Halves a frame by averaging each 2 x 2 block, so a scale-2 frame stays smooth on a scale-1 screen.
void halve(const SDL_Surface& source, SDL_Surface& target)
{
    for (int y = 0; y < target.h; ++y) {
        const auto* above = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(source.pixels) + 2 * y * source.pitch);
        const auto* below = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(above) + source.pitch);
        auto* out =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + y * target.pitch);
        for (int x = 0; x < target.w; ++x) {
            const std::uint32_t a = above[2 * x], b = above[2 * x + 1], c = below[2 * x],
                                d = below[2 * x + 1];
            std::uint32_t pixel = 0xff000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t sum = ((a >> shift) & 0xff) + ((b >> shift) & 0xff) +
                                          ((c >> shift) & 0xff) + ((d >> shift) & 0xff);
                pixel |= ((sum + 2) / 4) << shift;
            }
            out[x] = pixel;
        }
    }
}

} // namespace

WindowDisplay::WindowDisplay() : fonts_(scale)
{
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw LaunchArgumentError("window display: cannot open a graphical display (" +
                                  describeEnvironment() + "): " + SDL_GetError());
    }
    window_ = SDL_CreateWindow("TavreliOS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pointWidth,
                               pointHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    framebuffer_ = window_ ? SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(pointWidth * scale),
                                                            static_cast<int>(pointHeight * scale), 32,
                                                            SDL_PIXELFORMAT_ARGB8888)
                           : nullptr;
    if (!framebuffer_) {
        const std::string reason = SDL_GetError();
        if (window_) {
            SDL_DestroyWindow(window_);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw LaunchArgumentError("window display: cannot open the window: " + reason);
    }
    SDL_SetSurfaceBlendMode(framebuffer_, SDL_BLENDMODE_NONE);
    SDL_FillRect(framebuffer_, nullptr,
                 SDL_MapRGB(framebuffer_->format, background.red, background.green, background.blue));
    wakeEvent_ = registeredWakeEvent();
}

WindowDisplay::~WindowDisplay()
{
    detach();
    SDL_FreeSurface(framebuffer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowDisplay::isReachable()
{
    if (!startGraphicalVideo()) {
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<WindowDisplay> WindowDisplay::openIfReachable()
{
    if (!startGraphicalVideo()) {
        return nullptr;
    }
    // SDL counts the starts of a subsystem: the window's own start is then only a count, and the
    // probe's is given back once the window is open, so the video starts once.
    struct ProbeStart
    {
        ~ProbeStart() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } probe;
    return std::make_unique<WindowDisplay>();
}

void WindowDisplay::attach(Scene& scene)
{
    scene_ = &scene;
    touching_ = false;
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    // The first frame now, not at the first idle wait: a script's first command runs before that
    // wait, and a window must never be shown empty, even to a script that quits at once.
    redraw();
}

void WindowDisplay::detach()
{
    if (!scene_) {
        return;
    }
    scene_ = nullptr;
    SDL_StopTextInput();
    SDL_HideWindow(window_);
}

void WindowDisplay::redraw()
{
    needsDisplay_ = false;
    SDL_FillRect(framebuffer_, nullptr,
                 SDL_MapRGB(framebuffer_->format, background.red, background.green, background.blue));
    WindowCanvas canvas(*framebuffer_, fonts_);
    scene_->draw(canvas);
    present();
}

void WindowDisplay::present()
{
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) {
        throw Platform::InvalidOperationError(std::string("window display: no window surface: ") +
                                              SDL_GetError());
    }
    if (window->w == framebuffer_->w && window->h == framebuffer_->h) {
        SDL_BlitSurface(framebuffer_, nullptr, window, nullptr);
    } else if (2 * window->w == framebuffer_->w && 2 * window->h == framebuffer_->h &&
               (window->format->format == SDL_PIXELFORMAT_RGB888 ||
                window->format->format == SDL_PIXELFORMAT_ARGB8888) &&
               !SDL_MUSTLOCK(window)) {
        // The window's pixels have the framebuffer's layout (X11 at depth 24 does): halved straight
        // into them, without a surface of a megabyte in between.
        halve(*framebuffer_, *window);
    } else if (2 * window->w == framebuffer_->w && 2 * window->h == framebuffer_->h) {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> half(
            SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_ARGB8888),
            SDL_FreeSurface);
        if (!half) {
            throw Platform::InvalidOperationError(std::string("window display: ") + SDL_GetError());
        }
        halve(*framebuffer_, *half);
        SDL_SetSurfaceBlendMode(half.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(half.get(), nullptr, window, nullptr);
    } else {
        SDL_BlitScaled(framebuffer_, nullptr, window, nullptr);
    }
    SDL_UpdateWindowSurface(window_);
}

void WindowDisplay::screenshot(const std::string& path)
{
    if (needsDisplay_ && scene_) {
        redraw();
    }
    writePng(*framebuffer_, path);
}

std::string WindowDisplay::clipboard() const
{
    std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? std::string(text.get()) : std::string();
}

void WindowDisplay::setClipboard(const std::string& text)
{
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        throw Platform::InvalidOperationError(std::string("window display: cannot set the clipboard: ") +
                                              SDL_GetError());
    }
}

void WindowDisplay::wait()
{
    if (needsDisplay_ && scene_) {
        redraw();
    }
    SDL_Event event;
    if (!SDL_WaitEvent(&event)) {
        throw Platform::InvalidOperationError(std::string("window display: waiting for events failed: ") +
                                              SDL_GetError());
    }
    do {
        dispatch(event);
    } while (SDL_PollEvent(&event));
}

void WindowDisplay::wake()
{
    // One wake event in the queue is enough; posting from a busy thread must not flood it.
    if (wakePending_.exchange(true)) {
        return;
    }
    SDL_Event event{};
    event.type = wakeEvent_;
    if (SDL_PushEvent(&event) < 0) {
        wakePending_ = false;
    }
}

Point WindowDisplay::toPoints(int x, int y) const
{
    int width = pointWidth, height = pointHeight;
    SDL_GetWindowSize(window_, &width, &height);
    return {x * Simulator::screenSize.width / std::max(width, 1),
            y * Simulator::screenSize.height / std::max(height, 1)};
}

void WindowDisplay::dispatch(const SDL_Event& event)
{
    if (event.type == wakeEvent_) {
        wakePending_ = false;
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        dispatchWindowEvent(event);
        return;
    }
    if (!scene_) {
        return;
    }
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !touching_) {
            touching_ = true;
            scene_->touchBegan(toPoints(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (touching_) {
            scene_->touchMoved(toPoints(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && touching_) {
            touching_ = false;
            scene_->touchEnded(toPoints(event.button.x, event.button.y));
        }
        break;
    case SDL_TEXTINPUT:
        scene_->textInput(event.text.text);
        break;
    case SDL_KEYDOWN:
        if (std::optional<KeyPress> press = WindowKeys::decode(event.key.keysym)) {
            scene_->keyPressed(*press);
        }
        break;
    case SDL_QUIT:
        scene_->lifecycle(LifecycleRequest::Terminate);
        break;
    default:
        break;
    }
}

void WindowDisplay::dispatchWindowEvent(const SDL_Event& event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        present();
        return;
    default:
        break;
    }
    if (!scene_) {
        return;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (touching_) {
            touching_ = false;
            scene_->touchCancelled();
        }
        scene_->lifecycle(LifecycleRequest::ResignActive);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        scene_->lifecycle(LifecycleRequest::BecomeActive);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        scene_->lifecycle(LifecycleRequest::EnterBackground);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        scene_->lifecycle(LifecycleRequest::EnterForeground);
        break;
    default:
        break;
    }
}

} // namespace Device
