// Finds the app's window in a screenshot of a whole output, as a person looks for it: the page (the
// topmost light area at least 300 pixels wide, down to where it ends), the title bar (the rows of
// one colour right above the page, as wide as it), light pixels in the middle of the bar (its
// title) and the rightmost light glyph at its end (the close button). Prints one line:
//   page WxH at X,Y; title bar N rows, titled yes|no; close at X,Y
// (N is 0, and no close is said, when the page has no bar above it); exits 1 when there is no page.
// Usage: framed_window SCREENSHOT.png
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* at(int x, int y) const { return &rgb[3 * (static_cast<std::size_t>(y) * width + x)]; }
    bool light(int x, int y, int least) const
    {
        const std::uint8_t* p = at(x, y);
        return p[0] >= least && p[1] >= least && p[2] >= least;
    }
    bool same(int x, int y, int otherX, int otherY) const
    {
        return std::equal(at(x, y), at(x, y) + 3, at(otherX, otherY));
    }
};

// The page's background and the title's glyphs are near white; a shadow or a wallpaper is not.
constexpr int pageLight = 240;
constexpr int glyphLight = 200;
constexpr int leastPageWidth = 300;

bool read(const char* path, Image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) {
        std::fprintf(stderr, "framed_window: cannot read %s: %s\n", path, png.message);
        return false;
    }
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "framed_window: cannot decode %s: %s\n", path, png.message);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Image image;
    if (argc != 2 || !read(argv[1], image)) {
        if (argc != 2) {
            std::fprintf(stderr, "usage: framed_window SCREENSHOT.png\n");
        }
        return 2;
    }
    // The page: the first row with a long enough light run, its left and right ends.
    int top = -1, left = 0, right = 0;
    for (int y = 0; y < image.height && top < 0; ++y) {
        for (int x = 0; x < image.width;) {
            int end = x;
            while (end < image.width && image.light(end, y, pageLight)) {
                ++end;
            }
            if (end - x >= leastPageWidth) {
                top = y, left = x, right = end;
                break;
            }
            x = end + 1;
        }
    }
    if (top < 0) {
        std::printf("no page\n");
        return 1;
    }
    // Down its left edge, which no control of the page reaches.
    const int edge = left + 2;
    int bottom = top;
    while (bottom < image.height && image.light(edge, bottom, pageLight)) {
        ++bottom;
    }
    // The bar: rows of the colour right above the page, that colour also at both of its ends.
    int bar = 0;
    if (top > 0 && !image.light(edge, top - 1, pageLight)) {
        while (bar < top && image.same(edge, top - 1 - bar, edge, top - 1) &&
               image.same(right - 1, top - 1 - bar, edge, top - 1)) {
            ++bar;
        }
    }
    std::printf("page %dx%d at %d,%d; title bar %d rows", right - left, bottom - top, left, top, bar);
    if (bar == 0) {
        std::printf("\n");
        return 0;
    }
    const int barTop = top - bar;
    const int width = right - left;
    bool titled = false;
    for (int y = barTop; y < top && !titled; ++y) {
        for (int x = left + width / 3; x < right - width / 3 && !titled; ++x) {
            titled = image.light(x, y, glyphLight);
        }
    }
    // The close button: the light pixels within a bar's height left of the rightmost one.
    int rightmost = -1;
    for (int x = right - 1; x >= left + width / 2 && rightmost < 0; --x) {
        for (int y = barTop; y < top && rightmost < 0; ++y) {
            if (image.light(x, y, glyphLight)) {
                rightmost = x;
            }
        }
    }
    std::printf(", titled %s", titled ? "yes" : "no");
    if (rightmost >= 0) {
        int x0 = rightmost, y0 = top, y1 = barTop;
        for (int x = std::max(left, rightmost - bar); x <= rightmost; ++x) {
            for (int y = barTop; y < top; ++y) {
                if (image.light(x, y, glyphLight)) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
        }
        std::printf("; close at %d,%d", (x0 + rightmost) / 2, (y0 + y1) / 2);
    }
    std::printf("\n");
    return 0;
}
