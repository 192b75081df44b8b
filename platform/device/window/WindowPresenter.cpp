/*
 * Provides the surface each frame is drawn into and shows the parts that changed. A frame runs
 * through begin(), clear() where old pixels must go, the drawing itself, and present(). Pixels
 * reach the window in one of three ways: drawn straight into its surface, drawn into frame_ and
 * copied over, or drawn into frame_ and uploaded to a texture. The surface, size and placement of
 * the last frame are remembered, to tell whether the next one must be drawn whole and whether the
 * last can be shown again.
 */
#include "device/window/WindowPresenter.h"

#include "core/InvalidOperationError.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace Device {

namespace {

// The screen's own blank, and the window around it.
constexpr Color blank{255, 255, 255, 255};
constexpr Color margin{96, 96, 100, 255};

void fill(SDL_Surface& surface, const ScreenPlacement::Box& box, Color color)
{
    // Margins are often empty: a screen as wide as the window has none at its sides.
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

// SDL 2.26 makes a Wayland window's surface in points, whatever the output's scale: frames go
// through a renderer there, which draws into the window's pixels.
SDL_Renderer* rendererFor(SDL_Window& window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "wayland") != 0) {
        return nullptr;
    }
    // If no renderer can be made this is nullptr too, and frames go through the window's surface.
    return SDL_CreateRenderer(&window, -1, 0);
}

} // namespace

WindowPresenter::WindowPresenter(SDL_Window& window)
    : window_(window), renderer_(rendererFor(window)), texture_(nullptr, SDL_DestroyTexture),
      frame_(nullptr, SDL_FreeSurface)
{
}

WindowPresenter::~WindowPresenter()
{
    // Destroying a renderer frees its textures, so the texture has to go first or it would be
    // freed twice.
    texture_.reset();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
}

ScreenPlacement WindowPresenter::placement(SDL_Window& window, Size screen)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(&window, &width, &height);
    return ScreenPlacement::fit(screen, width, height);
}

WindowPresenter::Frame WindowPresenter::begin(Size screen)
{
    // SDL computes a window surface's size in an int: for a window this large (X lets a window be
    // 32767 pixels square) it would wrap, and the surface would be smaller than the window.
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(&window_, &width, &height);
    // Four bytes a pixel, multiplied in 64 bits: 32767 x 32767 needs 4294705156 bytes, more than
    // an int's 2147483647.
    if (std::int64_t{width} * height * 4 > std::numeric_limits<int>::max()) {
        throw Platform::InvalidOperationError("window display: a window of " + std::to_string(width) + "x" +
                                              std::to_string(height) + " pixels is too large to draw into");
    }
    SDL_Surface& surface = target(width, height);
    Frame frame;
    frame.surface = &surface;
    // Fitted to the surface's own size, since that is what the frame's pixels are counted in.
    frame.placement = ScreenPlacement::fit(screen, surface.w, surface.h);
    // SDL makes a new surface when the window's size changed; the old one is gone with its pixels.
    frame.fresh = &surface != drawn_ || surface.w != drawnWidth_ || surface.h != drawnHeight_ ||
                  frame.placement != placement_;
    if (frame.fresh) {
        drawn_ = &surface;
        drawnWidth_ = surface.w;
        drawnHeight_ = surface.h;
        placement_ = frame.placement;
        const ScreenPlacement::Box all{0, 0, surface.w, surface.h};
        const ScreenPlacement::Box screenPixels = frame.placement.bounds();
        // The strips above and below take the full width, those at the sides only the screen's
        // height, so none overlap. With the screen at x 100 to 900 of a 1000x800 surface, only 0
        // to 100 and 900 to 1000 are filled.
        fill(surface, {all.x0, all.y0, all.x1, screenPixels.y0}, margin);
        fill(surface, {all.x0, screenPixels.y1, all.x1, all.y1}, margin);
        fill(surface, {all.x0, screenPixels.y0, screenPixels.x0, screenPixels.y1}, margin);
        fill(surface, {screenPixels.x1, screenPixels.y0, all.x1, screenPixels.y1}, margin);
    }
    return frame;
}

SDL_Surface& WindowPresenter::target(int width, int height)
{
    if (!renderer_) {
        // Asked for at every frame, because SDL replaces the surface when the window is resized
        // and the old pointer is then dead.
        shown_ = SDL_GetWindowSurface(&window_);
        if (!shown_) {
            throw Platform::InvalidOperationError(std::string("window display: no window surface: ") +
                                                  SDL_GetError());
        }
        return drawable(*shown_);
    }
    if (!frame_ || frame_->w != width || frame_->h != height) {
        texture_.reset();
        frame_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         width, height));
        if (!frame_ || !texture_) {
            // Without this, a frame whose texture failed would pass the size check next time and
            // be drawn with no texture to show it.
            frame_.reset();
            throw Platform::InvalidOperationError(
                std::string("window display: no frame of the window's size: ") + SDL_GetError());
        }
    }
    return *frame_;
}

SDL_Surface& WindowPresenter::drawable(SDL_Surface& shown)
{
    const Uint32 format = shown.format->format;
    if ((format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(&shown)) {
        // A null frame_ tells present() that the pixels are already in the window's surface and
        // need no copy.
        frame_.reset();
        return shown;
    }
    if (!frame_ || frame_->w != shown.w || frame_->h != shown.h) {
        frame_.reset(SDL_CreateRGBSurfaceWithFormat(0, shown.w, shown.h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!frame_) {
            throw Platform::InvalidOperationError(std::string("window display: ") + SDL_GetError());
        }
        // A surface with alpha is blended when blitted by default; the copy must replace the
        // window's old pixels instead.
        SDL_SetSurfaceBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
    }
    return *frame_;
}

void WindowPresenter::clear(const ScreenPlacement::Box& pixels)
{
    // Nothing to clear before the first begin().
    if (drawn_) {
        fill(*drawn_, pixels, blank);
    }
}

void WindowPresenter::present(const std::vector<ScreenPlacement::Box>& pixels)
{
    std::vector<SDL_Rect> rects;
    rects.reserve(pixels.size());
    for (const ScreenPlacement::Box& box : pixels) {
        if (box.empty()) {
            continue;
        }
        SDL_Rect rect = toRect(box);
        if (renderer_) {
            // The first byte of the box: at x = 10, y = 2 with a pitch of 400 bytes it is 2 * 400
            // + 10 * 4 = 840 bytes in.
            const auto* at =
                static_cast<const std::uint8_t*>(frame_->pixels) + rect.y * frame_->pitch + rect.x * 4;
            SDL_UpdateTexture(texture_.get(), &rect, at, frame_->pitch);
        } else if (frame_) {
            // SDL_BlitSurface writes the clipped area back into its target rectangle, so it gets a
            // copy and rect stays whole for the update below.
            SDL_Rect target = rect;
            SDL_BlitSurface(frame_.get(), &rect, shown_, &target);
        }
        rects.push_back(rect);
    }
    // With no boxes, or only empty ones, the window is left alone.
    if (rects.empty()) {
        return;
    }
    if (renderer_) {
        show();
    } else {
        SDL_UpdateWindowSurfaceRects(&window_, rects.data(), static_cast<int>(rects.size()));
    }
}

void WindowPresenter::show()
{
    // A renderer's back buffer is undefined after a present: the whole frame each time.
    SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool WindowPresenter::fits() const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(&window_, &width, &height);
    // False before the first frame, when drawn_ is still null.
    return drawn_ && width == drawnWidth_ && height == drawnHeight_;
}

void WindowPresenter::presentAgain()
{
    // A window of another size has lost its surface, and the next frame draws a new one whole.
    if (!fits()) {
        return;
    }
    if (renderer_) {
        show();
    } else {
        SDL_UpdateWindowSurface(&window_);
    }
}

} // namespace Device
