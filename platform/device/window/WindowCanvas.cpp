#include "device/window/WindowCanvas.h"

#include "core/InvalidOperationError.h"
#include "device/window/WindowFonts.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace Device {

// A rounded rectangle in pixel space, by centre, half extents and corner radius.
class WindowCanvas::RoundedBox
{
public:
    RoundedBox(double x0, double y0, double x1, double y1, double radius)
        : cx_((x0 + x1) / 2), cy_((y0 + y1) / 2), hx_(std::max(0.0, (x1 - x0) / 2)),
          hy_(std::max(0.0, (y1 - y0) / 2)), r_(std::clamp(radius, 0.0, std::min(hx_, hy_)))
    {
    }

    bool empty() const { return hx_ <= 0 || hy_ <= 0; }

    RoundedBox inset(double by) const
    {
        return {cx_ - hx_ + by, cy_ - hy_ + by, cx_ + hx_ - by, cy_ + hy_ - by, r_ - by};
    }

    // Pixels that any part of the box touches, clipped to clip.
    PixelBox bounds(const PixelBox& clip) const
    {
        return {std::max(clip.x0, static_cast<int>(std::floor(cx_ - hx_))),
                std::max(clip.y0, static_cast<int>(std::floor(cy_ - hy_))),
                std::min(clip.x1, static_cast<int>(std::ceil(cx_ + hx_))),
                std::min(clip.y1, static_cast<int>(std::ceil(cy_ + hy_)))};
    }

    // The columns whose pixels lie wholly between the corners, where only the row decides coverage.
    int bandStart() const { return static_cast<int>(std::ceil(cx_ - hx_ + r_)); }
    int bandEnd() const { return static_cast<int>(std::floor(cx_ + hx_ - r_)); } // exclusive

    double rowCoverage(int y) const { return std::clamp(hy_ - std::abs(y + 0.5 - cy_) + 0.5, 0.0, 1.0); }

    // Approximate area of pixel (x, y) inside the box, from the signed distance of its centre.
    double coverage(int x, int y) const
    {
        const double qx = std::abs(x + 0.5 - cx_) - (hx_ - r_);
        const double qy = std::abs(y + 0.5 - cy_) - (hy_ - r_);
        const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
        // (The square root of a square is exact: where one of them is 0 this is the other.)
        const double outside = std::sqrt(ox * ox + oy * oy);
        const double distance = outside + std::min(std::max(qx, qy), 0.0) - r_;
        return std::clamp(0.5 - distance, 0.0, 1.0);
    }

private:
    double cx_, cy_, hx_, hy_, r_;
};

WindowCanvas::WindowCanvas(SDL_Surface& surface, const WindowFonts& fonts)
    : WindowCanvas(surface, fonts,
                   {{surface.w / fonts.scale(), surface.h / fonts.scale()}, fonts.scale(), 0, 0},
                   {0, 0, surface.w, surface.h})
{
}

WindowCanvas::WindowCanvas(SDL_Surface& surface, const WindowFonts& fonts, const ScreenPlacement& placement,
                           ScreenPlacement::Box clip)
    : surface_(surface), fonts_(fonts), placement_(placement), scale_(placement.scale()),
      state_(PixelBox{std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, surface.w),
                      std::min(clip.y1, surface.h)})
{
    // Both keep a pixel's colour in its low three bytes; RGB888 ignores the top one.
    const Uint32 format = surface.format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) {
        throw Platform::InvalidOperationError("window canvas: the surface is " +
                                              std::string(SDL_GetPixelFormatName(format)) +
                                              ", not ARGB8888 or RGB888");
    }
}

WindowCanvas::RoundedBox WindowCanvas::toPixels(Rect rect, double radius) const
{
    const double x = pixelX(rect.minX());
    const double y = pixelY(rect.minY());
    return {x, y, x + rect.size.width * scale_, y + rect.size.height * scale_, radius * scale_};
}

Font WindowCanvas::scaled(Font font) const
{
    return {font.size * scale_ / fonts_.scale(), font.weight};
}

std::uint32_t* WindowCanvas::row(int y)
{
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_.pixels) + y * surface_.pitch);
}

std::uint32_t WindowCanvas::opaque(Color color)
{
    return 0xff000000u | std::uint32_t{color.red} << 16 | std::uint32_t{color.green} << 8 | color.blue;
}

void WindowCanvas::blend(int x, int y, Color color, double coverage)
{
    blendRun(y, x, x + 1, color, coverage);
}

void WindowCanvas::blendRun(int y, int from, int to, Color color, double coverage)
{
    // Most pixels of a shape's edge are outside it or wholly in it.
    if (coverage <= 0) {
        return;
    }
    if (coverage >= 1.0 && color.alpha == 255) {
        std::fill(row(y) + from, row(y) + to, opaque(color));
        return;
    }
    const int alpha = static_cast<int>(std::lround(color.alpha * coverage));
    if (alpha <= 0) {
        return;
    }
    const auto mix = [alpha](int source, std::uint32_t destination) {
        return static_cast<std::uint32_t>(
            (source * alpha + static_cast<int>(destination) * (255 - alpha) + 127) / 255);
    };
    for (std::uint32_t *pixel = row(y) + from, *end = row(y) + to; pixel < end; ++pixel) {
        const std::uint32_t old = *pixel;
        *pixel = 0xff000000u | mix(color.red, (old >> 16) & 0xff) << 16 |
                 mix(color.green, (old >> 8) & 0xff) << 8 | mix(color.blue, old & 0xff);
    }
}

void WindowCanvas::cover(const RoundedBox& box, const RoundedBox* inner, Color color)
{
    if (box.empty()) {
        return;
    }
    const PixelBox area = box.bounds(state_.clip());
    if (area.x0 >= area.x1) {
        return;
    }
    // Between the corners coverage is the row's alone, and between the inner box's corners a ring's
    // is the row's less the inner box's row's. A ring's inner box is narrower than its outer one,
    // so its band is the outer band or within it. (A band narrower than nothing is empty.)
    const int bandStart = std::clamp(box.bandStart(), area.x0, area.x1);
    const int bandEnd = std::clamp(box.bandEnd(), bandStart, area.x1);
    const int innerStart = inner ? std::clamp(inner->bandStart(), bandStart, bandEnd) : bandStart;
    const int innerEnd = inner ? std::clamp(inner->bandEnd(), innerStart, bandEnd) : bandEnd;
    for (int y = area.y0; y < area.y1; ++y) {
        const double rowCoverage = box.rowCoverage(y);
        for (int x = area.x0; x < area.x1; ++x) {
            if (x == innerStart && innerStart < innerEnd) {
                blendRun(y, x, innerEnd, color, rowCoverage - (inner ? inner->rowCoverage(y) : 0.0));
                x = innerEnd - 1;
            } else if (x >= bandStart && x < bandEnd) {
                blend(x, y, color, std::max(rowCoverage - (inner ? inner->coverage(x, y) : 0.0), 0.0));
            } else {
                const double coverage = box.coverage(x, y) - (inner ? inner->coverage(x, y) : 0.0);
                blend(x, y, color, std::max(coverage, 0.0));
            }
        }
    }
}

void WindowCanvas::fillRect(Rect rect, Color color)
{
    cover(toPixels(rect, 0), nullptr, color);
}

void WindowCanvas::fillRoundedRect(Rect rect, double radius, Color color)
{
    cover(toPixels(rect, radius), nullptr, color);
}

void WindowCanvas::strokeRoundedRect(Rect rect, double radius, double lineWidth, Color color)
{
    const RoundedBox outer = toPixels(rect, radius);
    const RoundedBox inner = outer.inset(lineWidth * scale_);
    cover(outer, inner.empty() ? nullptr : &inner, color);
}

void WindowCanvas::drawFocusRing(Rect rect, double radius, Color color)
{
    strokeRoundedRect({{rect.minX() - focusRingWidth, rect.minY() - focusRingWidth},
                       {rect.size.width + 2 * focusRingWidth, rect.size.height + 2 * focusRingWidth}},
                      radius + focusRingWidth, focusRingWidth, color);
}

void WindowCanvas::drawText(std::string_view utf8, Point origin, Font font, Color color)
{
    const PixelBox& clip = state_.clip();
    if (utf8.empty() || clip.x1 <= clip.x0 || clip.y1 <= clip.y0) {
        return;
    }
    // The fonts at the canvas's own scale (a window's pixel density), measured by the fonts.
    const Font pixelFont = scaled(font);
    const int top = static_cast<int>(std::lround(pixelY(origin.y)));
    if (top >= clip.y1 || top + fonts_.height(pixelFont) <= clip.y0) {
        return;
    }
    // Laid out as the text metrics lay it out, at the fonts' own scale, and drawn at the canvas's:
    // glyphs stand where the carets measured from the same layout say, however long the line.
    const LineLayout& line = fonts_.layout(utf8, font);
    const double toCanvas = scale_ / fonts_.scale();
    const int pixels = std::max(1, static_cast<int>(std::lround(pixelFont.size * fonts_.scale())));
    const double startX = pixelX(origin.x);
    const int baseline = top + fonts_.ascent(pixelFont);
    // Pieces and glyphs wholly outside the clip are not even shaped or rendered: a long text costs
    // what shows of it.
    const double margin = fonts_.height(pixelFont) * 2.0;
    for (const LineLayout::Piece& piece : line.pieces) {
        if (startX + (piece.x + piece.width) * toCanvas < clip.x0 - margin ||
            startX + piece.x * toCanvas > clip.x1 + margin) {
            continue;
        }
        drawPiece(fonts_.shape(utf8.substr(piece.start, piece.end - piece.start), font, line.rightToLeft),
                  startX + piece.x * toCanvas, baseline, pixels, color);
    }
}

void WindowCanvas::drawPiece(const ShapedLine& piece, double startX, int baseline, int pixels, Color color)
{
    const PixelBox& clip = state_.clip();
    const double toCanvas = scale_ / fonts_.scale();
    const double margin = pixels * 2.0;
    const FontFace* shapedFace = nullptr;
    const FontFace* drawnFace = nullptr;
    for (const ShapedLine::Glyph& glyph : piece.glyphs) {
        const double penX = startX + glyph.x * toCanvas;
        if (penX < clip.x0 - margin || penX > clip.x1 + margin) {
            continue;
        }
        if (glyph.face != shapedFace) {
            shapedFace = glyph.face;
            drawnFace = &fonts_.resized(*glyph.face, pixels);
        }
        const GlyphImage& image = fonts_.glyph(*drawnFace, glyph.index);
        const int left = static_cast<int>(std::lround(penX)) + image.left;
        const int top = baseline + static_cast<int>(std::lround(glyph.y * toCanvas)) - image.top;
        const int x0 = std::max(left, clip.x0), x1 = std::min(left + image.width, clip.x1);
        const int y0 = std::max(top, clip.y0), y1 = std::min(top + image.height, clip.y1);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* source =
                image.pixels.data() +
                static_cast<std::size_t>((y - top) * image.width * (image.color ? 4 : 1));
            for (int x = x0; x < x1; ++x) {
                if (image.color) {
                    composite(x, y, source + (x - left) * 4);
                } else if (const std::uint8_t coverage = source[x - left]; coverage != 0) {
                    blend(x, y, color, coverage / 255.0);
                }
            }
        }
    }
}

void WindowCanvas::composite(int x, int y, const std::uint8_t* bgra)
{
    // Premultiplied source over an opaque pixel.
    const int alpha = bgra[3];
    if (alpha == 0) {
        return;
    }
    std::uint32_t* pixel = row(y) + x;
    const std::uint32_t old = *pixel;
    const auto over = [alpha](int source, std::uint32_t destination) {
        return static_cast<std::uint32_t>(
            std::min(255, source + (static_cast<int>(destination) * (255 - alpha) + 127) / 255));
    };
    *pixel = 0xff000000u | over(bgra[2], (old >> 16) & 0xff) << 16 | over(bgra[1], (old >> 8) & 0xff) << 8 |
             over(bgra[0], old & 0xff);
}

void WindowCanvas::save()
{
    state_.save();
}

void WindowCanvas::restore()
{
    state_.restore();
}

void WindowCanvas::translate(double dx, double dy)
{
    state_.translate(dx, dy);
}

void WindowCanvas::clip(Rect rect)
{
    const auto pixel = [](double at) { return static_cast<int>(std::lround(at)); };
    PixelBox clip = state_.clip();
    clip.x0 = std::max(clip.x0, pixel(pixelX(rect.minX())));
    clip.y0 = std::max(clip.y0, pixel(pixelY(rect.minY())));
    clip.x1 = std::min(clip.x1, pixel(pixelX(rect.maxX())));
    clip.y1 = std::min(clip.y1, pixel(pixelY(rect.maxY())));
    state_.setClip(clip);
}

const TextMetrics& WindowCanvas::metrics() const
{
    return fonts_;
}

} // namespace Device
