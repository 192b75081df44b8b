// Opens a 375 x 667 window, presents one frame and exits: the least an SDL2 program can do to show
// something, as a floor for the whole-process start-up of the app.
// Usage: floor_window [surface|surface-probing|software-renderer|accelerated-renderer]
//   surface               the window's shared-memory framebuffer, as the window display presents
//   surface-probing       the same, letting SDL probe OpenGL to decide how to present it
//   software-renderer     SDL's software renderer and a streaming texture
//   accelerated-renderer  SDL's accelerated (OpenGL) renderer and a streaming texture
#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

int fail(const char* what)
{
    std::fprintf(stderr, "floor_window: %s: %s\n", what, SDL_GetError());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "surface";
    const bool renderer = std::strstr(mode, "renderer") != nullptr;
    if (std::strcmp(mode, "surface") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else if (std::strcmp(mode, "surface-probing") != 0 && !renderer) {
        std::fprintf(stderr, "floor_window: unknown mode %s\n", mode);
        return 2;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return fail("SDL_Init");
    }
    SDL_Window* window = SDL_CreateWindow("TavreliOS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 375,
                                          667, SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        return fail("SDL_CreateWindow");
    }
    if (renderer) {
        const Uint32 flags =
            std::strcmp(mode, "software-renderer") == 0 ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        SDL_Renderer* render = SDL_CreateRenderer(window, -1, flags);
        if (!render) {
            return fail("SDL_CreateRenderer");
        }
        SDL_Texture* frame =
            SDL_CreateTexture(render, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 750, 1334);
        void* pixels = nullptr;
        int pitch = 0;
        if (!frame || SDL_LockTexture(frame, nullptr, &pixels, &pitch) != 0) {
            return fail("texture");
        }
        std::memset(pixels, 0xff, static_cast<size_t>(pitch) * 1334);
        SDL_UnlockTexture(frame);
        SDL_RenderCopy(render, frame, nullptr, nullptr);
        SDL_RenderPresent(render);
        SDL_DestroyTexture(frame);
        SDL_DestroyRenderer(render);
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) {
            return fail("SDL_GetWindowSurface");
        }
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
        SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
