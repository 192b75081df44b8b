/*
 * Converts between UTF-8, code points and UTF-16, and finds character limits in UTF-8. The
 * whole-text functions for UTF-8 share one loop over the code points, which passes on each one's
 * byte range and turns malformed input into U+FFFD, so bad bytes do not stop them. The conversion
 * from UTF-16 is stricter: it gives an empty string on an error.
 */
#include "core/Utf8.h"

#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace Platform {

namespace {

// Calls each(character, start, end) for the code points of utf8; a bad byte is U+FFFD.
template <typename Each> void forEachCodePoint(std::string_view utf8, Each each)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        each(static_cast<char32_t>(c), static_cast<std::size_t>(start), static_cast<std::size_t>(i));
    }
}

} // namespace

std::u32string Utf8::decode(std::string_view utf8)
{
    std::u32string out;
    // A code point takes at least one byte, so this is enough for the whole text.
    out.reserve(utf8.size());
    forEachCodePoint(utf8, [&](char32_t c, std::size_t, std::size_t) { out += c; });
    return out;
}

void Utf8::append(std::string& utf8, char32_t character)
{
    std::uint8_t buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    UBool failed = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, static_cast<UChar32>(character), failed);
    if (failed) {
        // A surrogate or a value past U+10FFFF is no character.
        length = 0;
        U8_APPEND_UNSAFE(buffer, length, 0xFFFD);
    }
    utf8.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

std::string Utf8::encode(char32_t character)
{
    std::string out;
    append(out, character);
    return out;
}

std::string Utf8::valid(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    forEachCodePoint(utf8, [&](char32_t c, std::size_t start, std::size_t end) {
        // The bytes are compared because a U+FFFD may really stand in the text. "a", the byte 0xFF
        // and "b" come out as five bytes, more than was reserved.
        if (c == 0xFFFD && utf8.substr(start, end - start) != "\xEF\xBF\xBD") {
            append(out, c);
        } else {
            out.append(utf8.substr(start, end - start));
        }
    });
    return out;
}

std::size_t Utf8::codePointCount(std::string_view utf8)
{
    std::size_t count = 0;
    forEachCodePoint(utf8, [&](char32_t, std::size_t, std::size_t) { ++count; });
    return count;
}

std::size_t Utf8::characterStart(std::string_view utf8, std::size_t offset)
{
    if (offset >= utf8.size()) {
        return utf8.size();
    }
    auto at = static_cast<std::int32_t>(offset);
    // Steps back from a trail byte to its lead: in "aé" offset 2 becomes 1.
    U8_SET_CP_START(reinterpret_cast<const std::uint8_t*>(utf8.data()), 0, at);
    return static_cast<std::size_t>(at);
}

std::size_t Utf8::sequenceLength(unsigned char lead)
{
    // 0xC3 gives 2 and 0xE2 gives 3; a trail byte such as 0xA9, or a byte that can start no
    // sequence, gives 0.
    return lead < 0x80 ? 1 : U8_IS_LEAD(lead) ? U8_COUNT_TRAIL_BYTES(lead) + 1 : 0;
}

std::string Utf8::fromUtf16(std::u16string_view utf16)
{
    // A UTF-16 unit becomes at most three bytes.
    std::string result(utf16.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(result.data(), static_cast<int32_t>(result.size()), &length, utf16.data(),
                static_cast<int32_t>(utf16.size()), &status);
    // An unpaired surrogate makes the conversion fail, and the text is then dropped as a whole.
    result.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return result;
}

} // namespace Platform
