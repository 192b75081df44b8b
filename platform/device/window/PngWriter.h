#pragma once

#include <string>

struct SDL_Surface;

namespace Device {

// Saves the surface's pixels as an 8-bit RGB PNG, as a careful program writes a file: into a new
// file beside the target, which replaces the target only once it is complete, so that a failed
// write leaves the target as it was. A target that exists and is not a regular file (a device, a
// FIFO, a folder) is refused and never opened; a link to a regular file is followed, the file
// keeping its permissions. Raises InvalidOperationError naming the file and what went wrong.
void writePng(SDL_Surface& surface, const std::string& path);

} // namespace Device
