#include "device/window/WindowPresenter.h"

#include "core/InvalidOperationError.h"
#include "device/Geometry.h"
#include "device/LaunchArgumentError.h"

#include <SDL.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace Device {

namespace {

constexpr Color background{255, 255, 255, 255};

void fill(SDL_Surface& surface)
{
    SDL_FillRect(&surface, nullptr,
                 SDL_MapRGB(surface.format, background.red, background.green, background.blue));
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

WindowPresenter::WindowPresenter(int width, int height)
    : frame_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888))
{
    if (!frame_) {
        throw LaunchArgumentError(std::string("window display: cannot open the window: ") + SDL_GetError());
    }
    SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
    fill(*frame_);
}

WindowPresenter::~WindowPresenter()
{
    SDL_FreeSurface(frame_);
}

SDL_Surface& WindowPresenter::newFrame()
{
    fill(*frame_);
    return *frame_;
}

void WindowPresenter::present(SDL_Window& window) const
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
    const bool same = shown->w == frame_->w && shown->h == frame_->h;
    const bool half = 2 * shown->w == frame_->w && 2 * shown->h == frame_->h;
    if (same) {
        SDL_BlitSurface(frame_, nullptr, shown, nullptr);
    } else if (half &&
               (shown->format->format == SDL_PIXELFORMAT_RGB888 ||
                shown->format->format == SDL_PIXELFORMAT_ARGB8888) &&
               !SDL_MUSTLOCK(shown)) {
        // The window's pixels have the frame's layout (X11 at depth 24 does): halved straight into
        // them, without a surface of a megabyte in between.
        halve(*frame_, *shown);
    } else if (half) {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> halved(
            SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, SDL_PIXELFORMAT_ARGB8888),
            SDL_FreeSurface);
        if (!halved) {
            throw Platform::InvalidOperationError(std::string("window display: ") + SDL_GetError());
        }
        halve(*frame_, *halved);
        SDL_SetSurfaceBlendMode(halved.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(halved.get(), nullptr, shown, nullptr);
    } else {
        SDL_BlitScaled(frame_, nullptr, shown, nullptr);
    }
    SDL_UpdateWindowSurface(&window);
}

} // namespace Device
