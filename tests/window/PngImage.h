#pragma once

#include "device/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// A PNG file's pixels as RGB, for tests that look at screenshots.
struct PngImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    // Adds a test failure (and leaves the image empty) when the file cannot be read.
    static PngImage read(const std::string& path);

    Device::Color at(int x, int y) const
    {
        const auto* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
        return {p[0], p[1], p[2], 255};
    }
};
