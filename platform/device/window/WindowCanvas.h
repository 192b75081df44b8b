#pragma once

#include "device/Canvas.h"
#include "device/CanvasState.h"
#include "device/window/ScreenPlacement.h"

#include <cstdint>
#include <string_view>

struct SDL_Surface;

namespace Device {

class WindowFonts;
struct ShapedLine;

// A canvas that draws the screen into a 32-bit surface (ARGB8888, or RGB888 as windows have it)
// where a placement puts it, at its scale of pixels per point. Shape edges are
// anti-aliased by pixel coverage; a stroke lies inside its rectangle; text is shaped (ShapedLine) and
// its glyphs blended in, the line as tall as the font's height; only glyphs near the clip are
// rendered, so a long text costs what shows of it.
class WindowCanvas : public Canvas
{
public:
    static constexpr double focusRingWidth = 3;
    static_assert(focusRingWidth <= focusRingReach);

    // The screen over the whole surface at the fonts' scale; the clip starts as the whole surface.
    // The surface must outlive the canvas.
    WindowCanvas(SDL_Surface& surface, const WindowFonts& fonts);
    // The screen where the placement puts it; the clip starts as the given pixels of it.
    WindowCanvas(SDL_Surface& surface, const WindowFonts& fonts, const ScreenPlacement& placement,
                 ScreenPlacement::Box clip);

    void fillRect(Rect rect, Color color) override;
    void fillRoundedRect(Rect rect, double radius, Color color) override;
    void strokeRoundedRect(Rect rect, double radius, double lineWidth, Color color) override;
    // A ring as wide as focusRingWidth just outside rect.
    void drawFocusRing(Rect rect, double radius, Color color) override;
    void drawText(std::string_view utf8, Point origin, Font font, Color color) override;

    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void clip(Rect rect) override;

    const TextMetrics& metrics() const override;

private:
    struct PixelBox
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open
    };
    class RoundedBox;

    RoundedBox toPixels(Rect rect, double radius) const;
    // A position in points from the current origin, in the surface's pixels.
    double pixelX(double points) const { return placement_.x() + (state_.origin().x + points) * scale_; }
    double pixelY(double points) const { return placement_.y() + (state_.origin().y + points) * scale_; }
    // The font at the canvas's scale: its metrics are the fonts' own, at their scale.
    Font scaled(Font font) const;
    // A shaped piece of a line from its left edge, its glyphs drawn at the pixel size.
    void drawPiece(const ShapedLine& piece, double startX, int baseline, int pixels, Color color);
    // Blends color into the pixels the box covers, or the ring between it and inner.
    void cover(const RoundedBox& box, const RoundedBox* inner, Color color);
    void blend(int x, int y, Color color, double coverage);
    // The pixels [from, to) of row y, all covered alike: one store where they are opaque and whole.
    void blendRun(int y, int from, int to, Color color, double coverage);
    // A premultiplied BGRA pixel (a colour glyph's) over the pixel there.
    void composite(int x, int y, const std::uint8_t* bgra);
    std::uint32_t* row(int y);
    static std::uint32_t opaque(Color color);

    SDL_Surface& surface_;
    const WindowFonts& fonts_;
    ScreenPlacement placement_;
    double scale_;
    CanvasState<PixelBox> state_;
};

} // namespace Device
