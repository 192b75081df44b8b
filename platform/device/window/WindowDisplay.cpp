#include "device/window/WindowDisplay.h"

#include "core/InvalidOperationError.h"
#include "core/Log.h"
#include "device/Simulator.h"
#include "device/window/IBusContext.h"
#include "device/window/PngWriter.h"
#include "device/window/WindowCanvas.h"
#include "device/window/WindowConnection.h"
#include "device/window/XServer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace Device {

namespace {

constexpr double screenshotScale = Simulator::screenScale;
constexpr Color blank{255, 255, 255, 255};

std::uint32_t registeredWakeEvent()
{
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}

} // namespace

WindowDisplay::WindowDisplay()
    : fonts_(screenshotScale), video_(Simulator::screenSize), presenter_(*video_.window()),
      events_(*video_.window(), [this] { return selectionText(XClipboard::Selection::Primary); }),
      windowScreen_(Simulator::screenSize), wakeEvent_(registeredWakeEvent())
{
    // On X11 the wait is always one poll: SDL's own wait is woken through its second connection,
    // whose loss ends the process, and once the server is gone it spins until its timeout. Wayland
    // keeps SDL's wait, which also times the keys' repeat there.
    x11_ = XServer::watch(*video_.window());
    const char* driver = SDL_GetCurrentVideoDriver();
    wayland_ = driver != nullptr && std::strcmp(driver, "wayland") == 0;
    if (x11_) {
        startPolling();
        xClipboard_ = XClipboard::open(*video_.window());
        if (const std::optional<std::string> ibus = IBusContext::address(std::getenv("DISPLAY"))) {
            setInputMethod(IBusContext::open(*ibus));
        }
    }
}

WindowDisplay::~WindowDisplay()
{
    detach();
    if (wakeFd_ >= 0) {
        close(wakeFd_);
    }
}

bool WindowDisplay::isReachable()
{
    return WindowSession::startIfReachable() != nullptr;
}

std::unique_ptr<WindowDisplay> WindowDisplay::openIfReachable()
{
    // The window's own start of the video is then only a count, and the probe's is given back
    // once the window is open, so the video starts once.
    std::unique_ptr<WindowSession::Start> probe = WindowSession::startIfReachable();
    if (!probe) {
        return nullptr;
    }
    return std::make_unique<WindowDisplay>();
}

void WindowDisplay::attach(Scene& scene)
{
    scene_ = &scene;
    events_.setScene(&scene);
    drawAll_ = true;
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
    if (!XServer::lost()) {
        SDL_StopTextInput();
        SDL_HideWindow(video_.window());
        // Before the window and its connection go, so that a copy outlives the app where a
        // clipboard manager runs.
        if (xClipboard_) {
            xClipboard_->handOver();
        }
    }
}

std::optional<Display::DesktopArea> WindowDisplay::onDesktop(Rect area) const
{
    if (!scene_ || XServer::lost()) {
        return std::nullopt;
    }
    SDL_Window& window = *video_.window();
    const ScreenPlacement placement = WindowPresenter::placement(window, scene_->screenSize());
    // The placement is in the window's pixels, which a high-density output has more of than units.
    int x = 0, y = 0;
    SDL_GetWindowPosition(&window, &x, &y);
    const double density = WindowSession::density(window);
    const double perPoint = placement.scale() / density;
    return DesktopArea{
        {{placement.x() / density + area.minX() * perPoint, placement.y() / density + area.minY() * perPoint},
         {area.size.width * perPoint, area.size.height * perPoint}},
        {static_cast<double>(x), static_cast<double>(y)}};
}

void WindowDisplay::setNeedsDisplay()
{
    needsDisplay_ = true;
    drawAll_ = true;
}

void WindowDisplay::setNeedsDisplay(Rect area)
{
    needsDisplay_ = true;
    damage_.add(area);
}

bool WindowDisplay::redraw()
{
    return drawn([this] { drawChanges(); });
}

void WindowDisplay::drawChanges()
{
    // The layout first: what it moves is part of this frame, not of another one after it.
    scene_->layoutIfNeeded();
    SDL_Window& window = *video_.window();
    const Size screen = scene_->screenSize();
    if (screen != windowScreen_) {
        // The device turned: the window takes the turned screen's shape, at the scale it shows it.
        video_.fit(screen, WindowPresenter::placement(window, windowScreen_).scale());
        windowScreen_ = screen;
    }
    const WindowPresenter::Frame frame = presenter_.begin(screen);
    std::vector<ScreenPlacement::Box> changed;
    if (frame.fresh || drawAll_) {
        changed.push_back(frame.placement.bounds());
    } else {
        for (const Rect& area : damage_.areas()) {
            if (ScreenPlacement::Box pixels = frame.placement.pixelsOf(area); !pixels.empty()) {
                changed.push_back(pixels);
            }
        }
    }
    // Before drawing: what a draw itself asks for is a change after this frame.
    needsDisplay_ = false;
    drawAll_ = false;
    damage_.clear();
    for (const ScreenPlacement::Box& pixels : changed) {
        presenter_.clear(pixels);
        WindowCanvas canvas(*frame.surface, fonts_, frame.placement, pixels);
        scene_->draw(canvas);
    }
    if (frame.fresh) {
        // With the margins around the screen.
        changed.assign(1, {0, 0, frame.surface->w, frame.surface->h});
    }
    presenter_.present(changed);
    placeInputMethod(frame.placement);
}

void WindowDisplay::placeInputMethod(const ScreenPlacement& placement)
{
    const std::optional<Rect> caret = scene_->caretRect();
    if (!caret || caret == inputRect_) {
        return;
    }
    inputRect_ = caret;
    // In the window's coordinates (its pixels over its density), which SDL hands on to the input
    // method's candidate window.
    const double density = WindowSession::density(*video_.window());
    const ScreenPlacement::Box pixels = placement.pixelsOf(*caret);
    SDL_Rect rect{static_cast<int>(pixels.x0 / density), static_cast<int>(pixels.y0 / density),
                  std::max(1, static_cast<int>((pixels.x1 - pixels.x0) / density)),
                  static_cast<int>((pixels.y1 - pixels.y0) / density)};
    SDL_SetTextInputRect(&rect);
    events_.caretShownAt(rect.x, rect.y, rect.w, rect.h);
}

bool WindowDisplay::drawn(const std::function<void()>& draw)
{
    try {
        draw();
    } catch (const Platform::InvalidOperationError& error) {
        // A frame that cannot be drawn (no window surface, no font) ends nothing: the next change
        // draws all of it again. Said once, not at every frame.
        drawAll_ = true;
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
    if (!scene_) {
        throw Platform::InvalidOperationError("window display: no app is shown to take a picture of");
    }
    scene_->layoutIfNeeded();
    const Size screen = scene_->screenSize();
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> frame(
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(screen.width * screenshotScale),
                                       static_cast<int>(screen.height * screenshotScale), 32,
                                       SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!frame) {
        throw Platform::InvalidOperationError(std::string("window display: no frame for the screenshot: ") +
                                              SDL_GetError());
    }
    SDL_FillRect(frame.get(), nullptr, SDL_MapRGB(frame->format, blank.red, blank.green, blank.blue));
    if (!drawn([&] {
            WindowCanvas canvas(*frame, fonts_);
            scene_->draw(canvas);
        })) {
        throw Platform::InvalidOperationError("the frame could not be drawn: " + frameFailure_);
    }
    writePng(*frame, path);
}

std::string WindowDisplay::clipboard() const
{
    return selectionText(XClipboard::Selection::Clipboard);
}

std::string WindowDisplay::selectionText(XClipboard::Selection selection) const
{
    if (XServer::lost()) {
        return {};
    }
    // The program's own selection comes from its copy: asked of the X server, its window could not
    // answer while the display waits for the answer.
    if (xClipboard_) {
        if (std::optional<std::string> owned = xClipboard_->owned(selection)) {
            return *owned;
        }
    }
    return XServer::selectionText(*video_.window(), selection == XClipboard::Selection::Primary);
}

void WindowDisplay::setClipboard(const std::string& text)
{
    if (xClipboard_ && !XServer::lost()) {
        if (!xClipboard_->set(XClipboard::Selection::Clipboard, text)) {
            throw Platform::InvalidOperationError(
                "window display: cannot set the clipboard: the X server gave it to another client");
        }
        return;
    }
    if (XServer::lost() || SDL_SetClipboardText(text.c_str()) != 0) {
        throw Platform::InvalidOperationError(std::string("window display: cannot set the clipboard: ") +
                                              (XServer::lost() ? "the X server went away" : SDL_GetError()));
    }
}

void WindowDisplay::setPrimarySelection(const std::string& text)
{
    // Best effort, as X has it: a PRIMARY that cannot be set is no error.
    if (xClipboard_) {
        if (!XServer::lost()) {
            xClipboard_->set(XClipboard::Selection::Primary, text);
        }
        return;
    }
    // Only where there is such a thing (SDL's other drivers keep a copy they never free).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "wayland") {
        SDL_SetPrimarySelectionText(text.c_str());
    }
}

void WindowDisplay::commit()
{
    // A turned screen is drawn anew whoever turned it.
    if (scene_ && !lost_ && !XServer::lost() && (needsDisplay_ || scene_->screenSize() != windowScreen_)) {
        drawAll_ = drawAll_ || scene_->screenSize() != windowScreen_;
        redraw();
    }
}

void WindowDisplay::wait(Clock::time_point deadline)
{
    if (lost_ || XServer::lost()) {
        lose();
        return;
    }
    if (polling_) {
        waitPolling(deadline);
        return;
    }
    SDL_Event event;
    int got = 0;
    if (deadline != forever) {
        const int timeout = millisecondsUntil(deadline);
        // Zero is a timeout or an error alike; the loop comes back either way.
        if (!XServer::guarded([&] { got = SDL_WaitEventTimeout(&event, timeout); }) || !got) {
            dispatchQueued();
            return;
        }
    } else if (!XServer::guarded([&] { got = SDL_WaitEvent(&event); })) {
        dispatchQueued();
        return;
    } else if (!got) {
        throw Platform::InvalidOperationError(std::string("window display: waiting for events failed: ") +
                                              SDL_GetError());
    }
    dispatch(event);
    dispatchQueued();
}

void WindowDisplay::dispatchQueued()
{
    SDL_Event event;
    int got = 0;
    while (XServer::guarded([&] { got = SDL_PollEvent(&event); }) && got) {
        dispatch(event);
    }
    if (XServer::lost()) {
        lose();
    }
}

void WindowDisplay::waitPolling(Clock::time_point deadline)
{
    if (hungUp(0)) {
        dispatchQueued();
        return;
    }
    // What the connection already brought is in SDL's queue after a pump, and a poll would not
    // see it; the pump also sends what was drawn.
    XServer::guarded(SDL_PumpEvents);
    const bool queued = XServer::lost() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    pollFds_.assign({{wakeFd_, POLLIN, 0}, {connection_, POLLIN, 0}});
    Clock::time_point wakeBy = deadline;
    if (source_ != nullptr) {
        source_->prepare(pollFds_, pollFds_.size(), wakeBy);
    }
    if (poll(pollFds_.data(), pollFds_.size(), queued ? 0 : millisecondsUntil(wakeBy)) < 0 &&
        errno != EINTR) {
        const int error = errno;
        if (source_ != nullptr) {
            source_->dispatch(pollFds_, 2);
        }
        throw Platform::InvalidOperationError(std::string("window display: waiting for events failed: ") +
                                              std::strerror(error));
    }
    if (pollFds_[0].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] ssize_t read = ::read(wakeFd_, &count, sizeof count);
    }
    if (source_ != nullptr) {
        source_->dispatch(pollFds_, 2);
    }
    if (!hungUp(pollFds_[1].revents)) {
        XServer::guarded(SDL_PumpEvents);
    }
    dispatchQueued();
}

bool WindowDisplay::hungUp(short revents)
{
    if (!x11_) {
        return false;
    }
    if (revents == 0) {
        pollfd connection{connection_, POLLIN, 0};
        if (poll(&connection, 1, 0) > 0) {
            revents = connection.revents;
        }
    }
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
        XServer::hungUp();
    }
    return XServer::lost();
}

void WindowDisplay::setKeySnooper(KeySnooper snooper)
{
    events_.setKeySnooper(std::move(snooper));
}

bool WindowDisplay::setSource(Platform::WaitSource* source)
{
    if (source != nullptr && !startPolling()) {
        return false;
    }
    source_ = source;
    return true;
}

bool WindowDisplay::startPolling()
{
    if (polling_) {
        return true;
    }
    const int connection = WindowConnection::descriptor(*video_.window());
    if (connection < 0) {
        return false;
    }
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        return false;
    }
    connection_ = connection;
    // A wake that went to SDL's queue before is seen by the first pump.
    polling_ = true;
    return true;
}

void WindowDisplay::wake()
{
    if (polling_) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(wakeFd_, &one, sizeof one);
        return;
    }
    // One wake event in the queue is enough; posting from a busy thread must not flood it. Once
    // the server is gone the wait no longer sleeps, and a post would write to it.
    if (XServer::lost() || wakePending_.exchange(true)) {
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
        return;
    }
    // SDL tells the compositor's loss by a quit alone, as if the window had been closed.
    if (event.type == SDL_QUIT && wayland_ && WindowConnection::waylandBroken(*video_.window())) {
        lose();
        return;
    }
    // X's own events go to the clipboard, and on to the input (its input method's keys).
    if (event.type == SDL_SYSWMEVENT && xClipboard_ && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        xClipboard_->handle(event.syswm.msg->msg.x11.event);
    }
    switch (events_.deliver(event)) {
    case WindowInput::Need::ShowAgain:
        presenter_.presentAgain();
        break;
    case WindowInput::Need::DrawAll:
        // Not when this frame is already of the window's new size (the display resized it).
        if (!presenter_.fits()) {
            setNeedsDisplay();
        }
        break;
    case WindowInput::Need::Nothing:
        // SDL acknowledges a Wayland configure that keeps the size (the window activated, say) and
        // leaves the commit to the app: libdecor's new frame, and the window with it, shows nothing
        // until the window's surface is committed again.
        if (wayland_ && event.type == SDL_WINDOWEVENT) {
            presenter_.presentAgain();
        }
        break;
    }
}

void WindowDisplay::lose()
{
    if (lost_) {
        return;
    }
    lost_ = true;
    if (x11_) {
        XServer::sayLoss();
    } else {
        ServerLoss::say(WindowConnection::waylandName());
    }
    if (scene_) {
        scene_->lifecycle(LifecycleRequest::Terminate);
    }
}

} // namespace Device
