// Prints the X server's current pointer cursor, as XFixes gives it: its size, hot spot and a hash
// of its pixels, one line, so that a test can tell one shape from another.
// Usage: pointer_cursor (DISPLAY names the server)
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "pointer_cursor: cannot open the display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0;
    if (!XFixesQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "pointer_cursor: the server has no XFixes\n");
        return 1;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr) {
        std::fprintf(stderr, "pointer_cursor: the server gave no cursor image\n");
        return 1;
    }
    // FNV-1a over the ARGB pixels (each in an unsigned long, of which 32 bits are used).
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < image->width * image->height; ++i) {
        const auto pixel = static_cast<std::uint32_t>(image->pixels[i]);
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((pixel >> shift) & 0xff)) * 1099511628211ull;
        }
    }
    std::printf("%dx%d hot %d,%d pixels %016llx\n", image->width, image->height, image->xhot, image->yhot,
                static_cast<unsigned long long>(hash));
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
