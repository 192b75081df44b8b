#include "device/window/WindowIcon.h"

#include "core/Log.h"

#include <SDL.h>
#include <png.h>

#include <cstddef>
#include <memory>
#include <string>

namespace Device {

// The icon's PNG, drawn from the SVG at build time (cmake/EmbedFile.cmake writes them).
extern const unsigned char windowIconPng[];
extern const std::size_t windowIconPngSize;

void WindowIcon::set(SDL_Window& window)
{
    const auto warn = [](const std::string& what) {
        Platform::Log::warning("window display: the window's icon " + what + "; the window has none");
    };
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, windowIconPng, windowIconPngSize)) {
        warn(std::string("does not decode: ") + image.message);
        return;
    }
    // Straight (not premultiplied) alpha, the bytes of a pixel in the same order for libpng and SDL.
    image.format = PNG_FORMAT_BGRA;
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_BGRA32), SDL_FreeSurface);
    if (!icon) {
        png_image_free(&image);
        warn(std::string("has no surface: ") + SDL_GetError());
        return;
    }
    if (!png_image_finish_read(&image, nullptr, icon->pixels, icon->pitch, nullptr)) {
        warn(std::string("does not decode: ") + image.message);
        return;
    }
    SDL_SetWindowIcon(&window, icon.get());
}

} // namespace Device
