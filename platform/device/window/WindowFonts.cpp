#include "device/window/WindowFonts.h"

#include "core/InvalidOperationError.h"
#include "device/LaunchArgumentError.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unistd.h>

namespace Device {

WindowFonts::WindowFonts(double scale) : scale_(scale)
{
    if (TTF_Init() != 0) {
        throw LaunchArgumentError(std::string("window display: cannot start SDL_ttf: ") + TTF_GetError());
    }
    // Where fonts-dejavu-core puts the files: found without loading fontconfig's whole configuration,
    // which costs every launch several milliseconds and a heap of its own.
    const char* knownRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const char* knownBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (access(knownRegular, R_OK) == 0 && access(knownBold, R_OK) == 0) {
        regularFile_ = knownRegular;
        boldFile_ = knownBold;
        return;
    }
    // A configuration of our own, so that nothing of fontconfig stays allocated after the lookup.
    FcConfig* config = FcInitLoadConfigAndFonts();
    try {
        if (!config) {
            throw LaunchArgumentError("window display: fontconfig cannot load its configuration");
        }
        regularFile_ = findFile(*config, FontWeight::Regular);
        boldFile_ = findFile(*config, FontWeight::Bold);
        FcConfigDestroy(config);
    } catch (...) {
        if (config) {
            FcConfigDestroy(config);
        }
        TTF_Quit();
        throw;
    }
}

WindowFonts::~WindowFonts()
{
    for (auto& [key, font] : opened_) {
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

std::string WindowFonts::findFile(FcConfig& config, FontWeight weight)
{
    const char* name = weight == FontWeight::Bold ? "DejaVu Sans:bold" : "DejaVu Sans:regular";
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(name)), FcPatternDestroy);
    if (!pattern) {
        throw LaunchArgumentError(std::string("window display: bad font pattern \"") + name + "\"");
    }
    FcConfigSubstitute(&config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
        FcFontMatch(&config, pattern.get(), &result), FcPatternDestroy);
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    // fontconfig answers with its closest font; only DejaVu Sans is the one the layout was made for.
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        std::string(reinterpret_cast<const char*>(family)) != "DejaVu Sans") {
        throw LaunchArgumentError(std::string("window display: fontconfig finds no \"") + name +
                                  "\" (install fonts-dejavu-core)");
    }
    return reinterpret_cast<const char*>(file);
}

TTF_Font* WindowFonts::open(Font font) const
{
    const int pixels = std::max(1, static_cast<int>(std::lround(font.size * scale_)));
    const auto key = std::make_pair(pixels, font.weight);
    if (auto found = opened_.find(key); found != opened_.end()) {
        return found->second;
    }
    const std::string& file = font.weight == FontWeight::Bold ? boldFile_ : regularFile_;
    TTF_Font* opened = TTF_OpenFont(file.c_str(), pixels);
    if (!opened) {
        throw Platform::InvalidOperationError("window display: cannot open font " + file + " at " +
                                              std::to_string(pixels) + " px: " + TTF_GetError());
    }
    opened_.emplace(key, opened);
    return opened;
}

Size WindowFonts::measure(std::string_view utf8, Font font) const
{
    TTF_Font* opened = open(font);
    int width = 0;
    if (!utf8.empty()) {
        const std::string text(utf8);
        int height = 0;
        if (TTF_SizeUTF8(opened, text.c_str(), &width, &height) != 0) {
            throw Platform::InvalidOperationError(std::string("window display: cannot measure text: ") +
                                                  TTF_GetError());
        }
    }
    return {width / scale_, TTF_FontHeight(opened) / scale_};
}

double WindowFonts::lineHeight(Font font) const
{
    return TTF_FontHeight(open(font)) / scale_;
}

} // namespace Device
