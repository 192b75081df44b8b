#pragma once

#include "device/TextMetrics.h"

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;
typedef struct _FcConfig FcConfig;

namespace Device {

// DejaVu Sans (regular and bold, where Debian installs them or else found through fontconfig) opened
// with SDL_ttf at the pixel sizes asked for. Metrics are in points: pixel sizes divided by the scale.
class WindowFonts : public TextMetrics
{
public:
    // Raises LaunchArgumentError when the font cannot be found or SDL_ttf cannot start.
    explicit WindowFonts(double scale);
    ~WindowFonts() override;
    WindowFonts(const WindowFonts&) = delete;
    WindowFonts& operator=(const WindowFonts&) = delete;

    Size measure(std::string_view utf8, Font font) const override;
    double lineHeight(Font font) const override;

    // The font opened at font.size * scale pixels; kept open for the fonts' lifetime.
    TTF_Font* open(Font font) const;
    double scale() const { return scale_; }

private:
    static std::string findFile(FcConfig& config, FontWeight weight);

    double scale_;
    std::string regularFile_;
    std::string boldFile_;
    mutable std::map<std::pair<int, FontWeight>, TTF_Font*> opened_;
};

} // namespace Device
