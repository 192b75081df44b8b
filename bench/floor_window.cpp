// Opens a 375 x 667 window, presents one frame and exits: the least an SDL2 program can do to show
// something, as a floor for the whole-process start-up of the app. Built with FLOOR_WINDOW_TEXT the
// frame also holds a line of DejaVu Sans shaped by HarfBuzz and drawn by FreeType, and ICU's data of
// a locale is opened: the least the app's libraries do for a first frame of text.
// Usage: floor_window [surface|surface-probing|software-renderer|accelerated-renderer]
//   surface               the window's shared-memory framebuffer, as the window display presents
//   surface-probing       the same, letting SDL probe OpenGL to decide how to present it
//   software-renderer     SDL's software renderer and a streaming texture
//   accelerated-renderer  SDL's accelerated (OpenGL) renderer and a streaming texture
#include <SDL.h>

#include <cstdio>
#include <cstring>

#ifdef FLOOR_WINDOW_TEXT
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <unicode/ures.h>
#endif

namespace {

int fail(const char* what)
{
    std::fprintf(stderr, "floor_window: %s: %s\n", what, SDL_GetError());
    return 1;
}

#ifdef FLOOR_WINDOW_TEXT
// The line in black on the white frame, hinted and drawn as the app draws its text; false with the
// reason said when a library refuses.
bool drawText(SDL_Surface& surface)
{
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* locale = ures_open(nullptr, "de_DE", &status);
    ures_close(locale);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (U_FAILURE(status) || FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, 17) != 0) {
        std::fprintf(stderr, "floor_window: no locale data or no DejaVu Sans\n");
        return false;
    }
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_buffer_t* line = hb_buffer_create();
    hb_buffer_add_utf8(line, "Enter your name here, then slide", -1, 0, -1);
    hb_buffer_guess_segment_properties(line);
    hb_shape(font, line, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(line, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(line, &count);
    SDL_LockSurface(&surface);
    double penX = 16;
    const int baseline = 40;
    for (unsigned i = 0; i < count; ++i) {
        if (FT_Load_Glyph(face, glyphs[i].codepoint, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int left = static_cast<int>(penX) + face->glyph->bitmap_left,
                      top = baseline - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                auto* pixels =
                    static_cast<Uint32*>(surface.pixels) + (top + row) * (surface.pitch / 4) + left;
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const Uint8 level = 255 - bitmap.buffer[row * bitmap.pitch + column];
                    pixels[column] = SDL_MapRGB(surface.format, level, level, level);
                }
            }
        }
        penX += positions[i].x_advance / 64.0;
    }
    SDL_UnlockSurface(&surface);
    hb_buffer_destroy(line);
    hb_font_destroy(font);
    FT_Done_FreeType(library);
    return true;
}
#endif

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
#ifdef FLOOR_WINDOW_TEXT
        if (!drawText(*surface)) {
            return 1;
        }
#endif
        SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
