#include "device/window/WindowFonts.h"

#include "core/InvalidOperationError.h"
#include "core/Log.h"
#include "device/LaunchArgumentError.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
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

const std::vector<char>& WindowFonts::contents(FontWeight weight) const
{
    std::vector<char>& contents = weight == FontWeight::Bold ? boldContents_ : regularContents_;
    if (contents.empty()) {
        const std::string& file = weight == FontWeight::Bold ? boldFile_ : regularFile_;
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        std::vector<char> read(in ? static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)) : 0);
        if (!in || read.empty() ||
            !in.seekg(0).read(read.data(), static_cast<std::streamsize>(read.size()))) {
            throw Platform::InvalidOperationError("window display: cannot read the font " + file + ": " +
                                                  std::strerror(errno));
        }
        contents = std::move(read);
    }
    return contents;
}

TTF_Font* WindowFonts::open(Font font) const
{
    const int pixels = std::max(1, static_cast<int>(std::lround(font.size * scale_)));
    const auto key = std::make_pair(pixels, font.weight);
    if (auto found = opened_.find(key); found != opened_.end()) {
        return found->second;
    }
    const std::vector<char>& bytes = contents(font.weight);
    // SDL_ttf reads the font from the bytes kept here for the fonts' lifetime.
    TTF_Font* opened =
        TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixels);
    if (!opened) {
        throw Platform::InvalidOperationError("window display: cannot open the font " +
                                              (font.weight == FontWeight::Bold ? boldFile_ : regularFile_) +
                                              " at " + std::to_string(pixels) + " px: " + TTF_GetError());
    }
    opened_.emplace(key, opened);
    return opened;
}

std::string WindowFonts::shown(std::string_view utf8)
{
    std::string text;
    text.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
    // Runs of characters that stay are copied whole.
    std::int32_t run = 0;
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        std::int32_t c = 0;
        U8_NEXT(bytes, i, length, c);
        const bool control = c >= 0 && (c < 0x20 || (c >= 0x7F && c < 0xA0));
        if (c < 0 || control) {
            text.append(utf8.substr(static_cast<std::size_t>(run), static_cast<std::size_t>(start - run)));
            if (c < 0) {
                text += "\xEF\xBF\xBD";
            }
            run = i;
        }
    }
    text.append(utf8.substr(static_cast<std::size_t>(run), static_cast<std::size_t>(length - run)));
    return text;
}

Size WindowFonts::approximately(std::string_view utf8, Font font, const char* what) const
{
    if (!approximationLogged_) {
        approximationLogged_ = true;
        Platform::Log::error(std::string(what) + "; text is measured approximately until the font opens");
    }
    return approximate_.measure(utf8, font);
}

Size WindowFonts::measure(std::string_view utf8, Font font) const
{
    TTF_Font* opened = nullptr;
    try {
        opened = open(font);
    } catch (const Platform::InvalidOperationError& error) {
        return approximately(utf8, font, error.what());
    }
    int width = 0;
    const std::string text = shown(utf8);
    if (!text.empty()) {
        int height = 0;
        if (TTF_SizeUTF8(opened, text.c_str(), &width, &height) != 0) {
            return approximately(
                utf8, font, (std::string("window display: cannot measure text: ") + TTF_GetError()).c_str());
        }
    }
    return {width / scale_, TTF_FontHeight(opened) / scale_};
}

double WindowFonts::lineHeight(Font font) const
{
    try {
        return TTF_FontHeight(open(font)) / scale_;
    } catch (const Platform::InvalidOperationError& error) {
        return approximately({}, font, error.what()).height;
    }
}

} // namespace Device
