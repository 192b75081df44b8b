/*
 * Stands in for two of SDL's window update functions: each call and its pixels are added to one
 * running total, then passed on to the real function. Callers read the total before and after some
 * work and subtract.
 */
#include "PresentCount.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {

Bench::Presents shown;

// RTLD_NEXT searches past the object holding this code, so a wrapper doesn't find itself and
// recurse.
template <class F> F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

Bench::Presents Bench::presents()
{
    return shown;
}

// SDL's own, counted on the way (the program exports these, so they stand in for SDL's).
extern "C" {

int SDL_UpdateWindowSurface(SDL_Window* window)
{
    static const auto update = real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    ++shown.count;
    shown.pixels += static_cast<std::int64_t>(width) * height;
    return update(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count)
{
    static const auto update =
        real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    ++shown.count;
    for (int i = 0; i < count; ++i) {
        // Overlapping rectangles count in full: two of 10 by 10 add 200 pixels, even at the same
        // place.
        shown.pixels += static_cast<std::int64_t>(rects[i].w) * rects[i].h;
    }
    return update(window, rects, count);
}
}
