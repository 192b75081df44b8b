#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// UTF-8 as the platform holds text, on ICU's macros.
class Utf8
{
public:
    // Each byte that does not begin a well-formed sequence becomes U+FFFD.
    static std::u32string decode(std::string_view utf8);
    static void append(std::string& utf8, char32_t character);
    static std::string encode(char32_t character);
    // Well-formed text unchanged; every ill-formed byte replaced by U+FFFD.
    static std::string valid(std::string_view utf8);
    static std::size_t codePointCount(std::string_view utf8);
    // The offset moved back to the start of the character it falls in.
    static std::size_t characterStart(std::string_view utf8, std::size_t offset);
    // How many bytes a character that begins with this byte takes; 0 for a byte that begins none.
    static std::size_t sequenceLength(unsigned char lead);
    // A C0 or C1 control or DEL: what acts on a terminal and draws as nothing.
    static constexpr bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }
    // UTF-16 text (as ICU hands it out) in UTF-8; an unpaired surrogate gives the empty string.
    static std::string fromUtf16(std::u16string_view utf16);
};

} // namespace Platform
