#pragma once

#include "device/ApproximateTextMetrics.h"
#include "device/TextMetrics.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;
typedef struct _FcConfig FcConfig;

namespace Device {

// DejaVu Sans (regular and bold, where Debian installs them or else found through fontconfig) opened
// with SDL_ttf at the pixel sizes asked for. Metrics are in points: pixel sizes divided by the scale.
// Each file is read into memory once, when first needed, so that opening another size takes no
// file descriptor (a process low on them still draws).
class WindowFonts : public TextMetrics
{
public:
    // Raises LaunchArgumentError when the font cannot be found or SDL_ttf cannot start.
    explicit WindowFonts(double scale);
    ~WindowFonts() override;
    WindowFonts(const WindowFonts&) = delete;
    WindowFonts& operator=(const WindowFonts&) = delete;

    // Text as it is drawn (shown()). While the font cannot be opened, text is measured
    // approximately, said once in the log, so that layout goes on.
    Size measure(std::string_view utf8, Font font) const override;
    double lineHeight(Font font) const override;

    // The font opened at font.size * scale pixels; kept open for the fonts' lifetime. Raises
    // InvalidOperationError when it cannot be opened.
    TTF_Font* open(Font font) const;
    double scale() const { return scale_; }

    // What SDL_ttf is given for a text: its characters without controls, which draw nothing, and
    // U+FFFD for each byte that is not part of a UTF-8 character.
    static std::string shown(std::string_view utf8);

private:
    static std::string findFile(FcConfig& config, FontWeight weight);
    const std::vector<char>& contents(FontWeight weight) const;
    Size approximately(std::string_view utf8, Font font, const char* what) const;

    double scale_;
    std::string regularFile_;
    std::string boldFile_;
    mutable std::vector<char> regularContents_;
    mutable std::vector<char> boldContents_;
    mutable std::map<std::pair<int, FontWeight>, TTF_Font*> opened_;
    ApproximateTextMetrics approximate_;
    mutable bool approximationLogged_ = false;
};

} // namespace Device
