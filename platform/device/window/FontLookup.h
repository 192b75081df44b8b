#pragma once

#include <optional>
#include <string>

typedef struct _FcConfig FcConfig;

namespace Device {

struct FontconfigCalls;

// fontconfig's answers to the window's fonts: where a named font's file is, and which font has a
// character that the open ones lack. fontconfig is loaded (dlopen) and its configuration read only
// when the first lookup is made: the first frame asks nothing of it, so a launch never maps it.
class FontLookup
{
public:
    // Loads fontconfig and its configuration. Raises InvalidOperationError saying what failed.
    FontLookup();
    ~FontLookup();
    FontLookup(const FontLookup&) = delete;
    FontLookup& operator=(const FontLookup&) = delete;

    // The file of the font that the pattern ("DejaVu Sans:bold") names, when fontconfig's best
    // match is of that family; nullopt otherwise.
    std::optional<std::string> file(const char* pattern) const;
    // The file of the font fontconfig ranks first among those that have the character (in
    // colour, if asked); nullopt when none has it.
    std::optional<std::string> fileWith(char32_t character, bool color) const;

private:
    const FontconfigCalls& calls_;
    FcConfig* config_;
};

} // namespace Device
