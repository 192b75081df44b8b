/*
 * Decodes a PNG file through libpng's simplified API, reporting failures to the running test
 * instead of throwing.
 */
#include "PngImage.h"

#include <gtest/gtest.h>
#include <png.h>

PngImage PngImage::read(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    PngImage png;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path << ": " << image.message;
        return png;
    }
    image.format = PNG_FORMAT_RGB;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    // The format must be set before this, since the size is computed from it: 3 bytes a pixel for
    // RGB.
    png.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot decode " << path << ": " << image.message;
        png = {};
    }
    return png;
}
