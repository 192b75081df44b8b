#include "device/window/WindowPresenter.h"

#include "core/InvalidOperationError.h"

#include <SDL.h>

#include <cstdint>
#include <limits>
#include <string>

namespace Device {

namespace {

// The screen's own blank, and the window around it.
constexpr Color blank{255, 255, 255, 255};
constexpr Color margin{96, 96, 100, 255};

void fill(SDL_Surface& surface, const ScreenPlacement::Box& box, Color color)
{
    if (box.empty()) {
        return;
    }
    SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    SDL_FillRect(&surface, &rect, SDL_MapRGB(surface.format, color.red, color.green, color.blue));
}

SDL_Rect toRect(const ScreenPlacement::Box& box)
{
    return {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
}

} // namespace

WindowPresenter::WindowPresenter() : converted_(nullptr, SDL_FreeSurface) {}

WindowPresenter::~WindowPresenter() = default;

ScreenPlacement WindowPresenter::placement(SDL_Window& window, Size screen)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(&window, &width, &height);
    return ScreenPlacement::fit(screen, width, height);
}

WindowPresenter::Frame WindowPresenter::begin(SDL_Window& window, Size screen)
{
    // SDL computes a window surface's size in an int: for a window this large (X lets a window be
    // 32767 pixels square) it would wrap, and the surface would be smaller than the window.
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(&window, &width, &height);
    if (std::int64_t{width} * height * 4 > std::numeric_limits<int>::max()) {
        throw Platform::InvalidOperationError("window display: a window of " + std::to_string(width) + "x" +
                                              std::to_string(height) + " pixels is too large to draw into");
    }
    SDL_Surface* shown = SDL_GetWindowSurface(&window);
    if (!shown) {
        throw Platform::InvalidOperationError(std::string("window display: no window surface: ") +
                                              SDL_GetError());
    }
    Frame frame;
    frame.placement = ScreenPlacement::fit(screen, shown->w, shown->h);
    // SDL makes a new surface when the window's size changed; the old one is gone with its pixels.
    frame.fresh = shown != shown_ || frame.placement != placement_;
    frame.surface = drawable(*shown);
    if (frame.fresh) {
        shown_ = shown;
        shownWidth_ = shown->w;
        shownHeight_ = shown->h;
        placement_ = frame.placement;
        const ScreenPlacement::Box all{0, 0, shown->w, shown->h};
        const ScreenPlacement::Box screenPixels = frame.placement.bounds();
        fill(*frame.surface, {all.x0, all.y0, all.x1, screenPixels.y0}, margin);
        fill(*frame.surface, {all.x0, screenPixels.y1, all.x1, all.y1}, margin);
        fill(*frame.surface, {all.x0, screenPixels.y0, screenPixels.x0, screenPixels.y1}, margin);
        fill(*frame.surface, {screenPixels.x1, screenPixels.y0, all.x1, screenPixels.y1}, margin);
    }
    return frame;
}

SDL_Surface* WindowPresenter::drawable(SDL_Surface& shown)
{
    const Uint32 format = shown.format->format;
    if ((format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(&shown)) {
        converted_.reset();
        return &shown;
    }
    if (!converted_ || converted_->w != shown.w || converted_->h != shown.h) {
        converted_.reset(SDL_CreateRGBSurfaceWithFormat(0, shown.w, shown.h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!converted_) {
            throw Platform::InvalidOperationError(std::string("window display: ") + SDL_GetError());
        }
        SDL_SetSurfaceBlendMode(converted_.get(), SDL_BLENDMODE_NONE);
    }
    return converted_.get();
}

void WindowPresenter::clear(const ScreenPlacement::Box& pixels)
{
    fill(converted_ ? *converted_ : *shown_, pixels, blank);
}

void WindowPresenter::present(SDL_Window& window, const std::vector<ScreenPlacement::Box>& pixels)
{
    std::vector<SDL_Rect> rects;
    rects.reserve(pixels.size());
    for (const ScreenPlacement::Box& box : pixels) {
        if (box.empty()) {
            continue;
        }
        SDL_Rect rect = toRect(box);
        if (converted_) {
            SDL_Rect target = rect;
            SDL_BlitSurface(converted_.get(), &rect, shown_, &target);
        }
        rects.push_back(rect);
    }
    if (!rects.empty()) {
        SDL_UpdateWindowSurfaceRects(&window, rects.data(), static_cast<int>(rects.size()));
    }
}

bool WindowPresenter::fits(SDL_Window& window) const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(&window, &width, &height);
    return shown_ && width == shownWidth_ && height == shownHeight_;
}

void WindowPresenter::presentAgain(SDL_Window& window)
{
    // A window of another size has lost its surface, and the next frame draws a new one whole.
    if (fits(window)) {
        SDL_UpdateWindowSurface(&window);
    }
}

} // namespace Device
