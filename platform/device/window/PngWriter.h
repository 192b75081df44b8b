#pragma once

#include <string>

struct SDL_Surface;

namespace Device {

// Saves the surface's pixels as an 8-bit RGB PNG; raises InvalidOperationError naming the file
// when it cannot be written.
void writePng(SDL_Surface& surface, const std::string& path);

} // namespace Device
