#include "device/window/WindowDisplay.h"

#include "core/InvalidOperationError.h"
#include "core/Log.h"
#include "device/Simulator.h"
#include "device/window/PngWriter.h"
#include "device/window/WindowCanvas.h"

#include <SDL.h>

#include <functional>
#include <memory>

namespace Device {

namespace {

constexpr double scale = Simulator::screenScale;
constexpr int pointWidth = static_cast<int>(Simulator::screenSize.width);
constexpr int pointHeight = static_cast<int>(Simulator::screenSize.height);

std::uint32_t registeredWakeEvent()
{
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}

} // namespace

WindowDisplay::WindowDisplay()
    : fonts_(scale), video_(pointWidth, pointHeight),
      presenter_(static_cast<int>(pointWidth * scale), static_cast<int>(pointHeight * scale)),
      events_(*video_.window()), wakeEvent_(registeredWakeEvent())
{
}

WindowDisplay::~WindowDisplay()
{
    detach();
}

bool WindowDisplay::isReachable()
{
    return WindowVideo::startIfReachable() != nullptr;
}

std::unique_ptr<WindowDisplay> WindowDisplay::openIfReachable()
{
    // The window's own start of the video is then only a count, and the probe's is given back
    // once the window is open, so the video starts once.
    std::unique_ptr<WindowVideo::Start> probe = WindowVideo::startIfReachable();
    if (!probe) {
        return nullptr;
    }
    return std::make_unique<WindowDisplay>();
}

void WindowDisplay::attach(Scene& scene)
{
    scene_ = &scene;
    events_.setScene(&scene);
    SDL_ShowWindow(video_.window());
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
    events_.setScene(nullptr);
    SDL_StopTextInput();
    SDL_HideWindow(video_.window());
}

bool WindowDisplay::redraw()
{
    needsDisplay_ = false;
    return drawn([this] {
        WindowCanvas canvas(presenter_.newFrame(), fonts_);
        scene_->draw(canvas);
        presenter_.present(*video_.window());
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

void WindowDisplay::screenshot(const std::string& path)
{
    if (needsDisplay_ && scene_ && !redraw()) {
        throw Platform::InvalidOperationError("the frame could not be drawn: " + frameFailure_);
    }
    writePng(presenter_.frame(), path);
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

void WindowDisplay::dispatch(const SDL_Event& event)
{
    if (event.type == wakeEvent_) {
        wakePending_ = false;
    } else if (events_.deliver(event)) {
        drawn([this] { presenter_.present(*video_.window()); });
    }
}

} // namespace Device
