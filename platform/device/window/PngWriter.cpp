/*
 * Converts a surface to packed 24-bit RGB, encodes it with libpng into a ReplacingFile's stream,
 * and commits that file with the outcome.
 */
#include "device/window/PngWriter.h"

#include "core/InvalidOperationError.h"
#include "core/QuotedText.h"
#include "device/ReplacingFile.h"

#include <SDL.h>
#include <png.h>

#include <memory>

namespace Device {

void writePng(SDL_Surface& surface, const std::string& path)
{
    ReplacingFile file(path);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgb(
        SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
    if (!rgb) {
        throw Platform::InvalidOperationError(Platform::QuotedText::quoted(path) +
                                              ": cannot convert the pixels: " + SDL_GetError());
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgb->w);
    image.height = static_cast<png_uint_32>(rgb->h);
    image.format = PNG_FORMAT_RGB;
    std::string error;
    // The row stride is the surface's pitch, since SDL may pad rows beyond width * 3 bytes.
    if (!png_image_write_to_stdio(&image, file.stream(), 0, rgb->pixels, rgb->pitch, nullptr)) {
        error = image.message;
        png_image_free(&image);
    }
    // Reached on failure too: error then holds libpng's message, and is otherwise still empty.
    file.commit(error);
}

} // namespace Device
