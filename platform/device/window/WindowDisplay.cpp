#include "device/window/WindowDisplay.h"

#include "core/InvalidOperationError.h"
#include "core/Log.h"
#include "device/LaunchArgumentError.h"
#include "device/Simulator.h"
#include "device/window/PngWriter.h"
#include "device/window/WindowCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <unistd.h>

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

bool WindowDisplay::redraw()
{
    needsDisplay_ = false;
    return drawn([this] {
        SDL_FillRect(framebuffer_, nullptr,
                     SDL_MapRGB(framebuffer_->format, background.red, background.green, background.blue));
        WindowCanvas canvas(*framebuffer_, fonts_);
        scene_->draw(canvas);
        placeInputMethod();
        present();
    });
}

bool WindowDisplay::drawn(const std::function<void()>& draw)
{
    try {
        draw();
    } catch (const Platform::InvalidOperationError& error) {
        // A frame that cannot be drawn (no window surface, no font) ends nothing: the next change
        // tries again. Said once, not at every frame.
        frameFailure_ = error.what();
        if (!frameFailureLogged_) {
            frameFailureLogged_ = true;
            Platform::Log::error(frameFailure_ + "; the window is drawn again at the next change");
        }
        return false;
    }
    frameFailureLogged_ = false;
    return true;
}

void WindowDisplay::placeInputMethod()
{
    const std::optional<Rect> caret = scene_->caretRect();
    if (!caret || caret == inputRect_) {
        return;
    }
    inputRect_ = caret;
    // In the window's coordinates, which SDL hands on to the input method's candidate window.
    int width = pointWidth, height = pointHeight;
    SDL_GetWindowSize(window_, &width, &height);
    const double sx = width / Simulator::screenSize.width, sy = height / Simulator::screenSize.height;
    SDL_Rect rect{static_cast<int>(caret->minX() * sx), static_cast<int>(caret->minY() * sy),
                  std::max(1, static_cast<int>(caret->size.width * sx)),
                  static_cast<int>(caret->size.height * sy)};
    SDL_SetTextInputRect(&rect);
}

void WindowDisplay::present()
{
    // SDL computes a window surface's size in an int: for a window this large (X lets a window be
    // 32767 pixels square) it would wrap, and the surface would be smaller than the window.
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    if (std::int64_t{width} * height * 4 > std::numeric_limits<int>::max()) {
        throw Platform::InvalidOperationError("window display: a window of " + std::to_string(width) + "x" +
                                              std::to_string(height) + " pixels is too large to draw into");
    }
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
    if (needsDisplay_ && scene_ && !redraw()) {
        throw Platform::InvalidOperationError("the frame could not be drawn: " + frameFailure_);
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

void WindowDisplay::setPrimarySelection(const std::string& text)
{
    // Best effort, as X has it: a display without PRIMARY keeps nothing, and that is no error.
    SDL_SetPrimarySelectionText(text.c_str());
}

void WindowDisplay::wait(Clock::time_point deadline)
{
    if (needsDisplay_ && scene_) {
        redraw();
    }
    SDL_Event event;
    if (deadline != forever) {
        // Zero is a timeout or an error alike; the loop comes back either way.
        if (!SDL_WaitEventTimeout(&event, millisecondsUntil(deadline))) {
            return;
        }
    } else if (!SDL_WaitEvent(&event)) {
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
        } else if (event.button.button == SDL_BUTTON_MIDDLE && !touching_) {
            // X's middle click: PRIMARY pasted where the pointer is.
            const Point point = toPoints(event.button.x, event.button.y);
            scene_->touchBegan(point);
            scene_->touchEnded(point);
            std::unique_ptr<char, decltype(&SDL_free)> primary(SDL_GetPrimarySelectionText(), SDL_free);
            if (primary && *primary) {
                scene_->textInput(primary.get());
            }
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
    case SDL_TEXTEDITING:
        scene_->markedText(event.edit.text);
        break;
    case SDL_KEYDOWN:
        dispatchKey(event);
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
        drawn([this] { present(); });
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

void WindowDisplay::dispatchKey(const SDL_Event& event)
{
    const SDL_Keycode key = event.key.keysym.sym;
    const bool control = event.key.keysym.mod & KMOD_CTRL;
    const bool shift = event.key.keysym.mod & KMOD_SHIFT;
    switch (key) {
    case SDLK_BACKSPACE:
        scene_->keyPressed(Key::Backspace);
        break;
    case SDLK_DELETE:
        scene_->keyPressed(Key::Delete);
        break;
    case SDLK_LEFT:
        scene_->keyPressed(Key::Left);
        break;
    case SDLK_RIGHT:
        scene_->keyPressed(Key::Right);
        break;
    case SDLK_UP:
        scene_->keyPressed(Key::Up);
        break;
    case SDLK_DOWN:
        scene_->keyPressed(Key::Down);
        break;
    case SDLK_HOME:
        scene_->keyPressed(Key::Home);
        break;
    case SDLK_END:
        scene_->keyPressed(Key::End);
        break;
    case SDLK_TAB:
        scene_->keyPressed(shift ? Key::BackTab : Key::Tab);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        scene_->keyPressed(Key::Enter);
        break;
    case SDLK_ESCAPE:
        scene_->keyPressed(Key::Escape);
        break;
    case SDLK_c:
        if (control) {
            scene_->keyPressed(Key::Copy);
        }
        break;
    case SDLK_x:
        if (control) {
            scene_->keyPressed(Key::Cut);
        }
        break;
    case SDLK_v:
        if (control) {
            scene_->keyPressed(Key::Paste);
        }
        break;
    default:
        break;
    }
}

} // namespace Device
