#include "core/QuotedText.h"

#include "core/Utf8.h"

#include <unicode/utf8.h>

#include <charconv>
#include <cstdint>

namespace Platform {

namespace {

// Characters that would act on a terminal or reorder the text around them if written raw.
bool isControl(std::int32_t c)
{
    return Utf8::isControl(static_cast<char32_t>(c)) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string hex(std::uint32_t value, int minimumDigits)
{
    char buffer[16];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    (void)error; // 16 characters hold any 32-bit number
    std::string digits(buffer, end);
    return std::string(minimumDigits > static_cast<int>(digits.size()) ? minimumDigits - digits.size() : 0,
                       '0') +
           digits;
}

void appendEscaped(std::string& out, std::int32_t c)
{
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\r':
        out += "\\r";
        return;
    case 0x1B:
        out += "\\e";
        return;
    default:
        out += "\\u{" + hex(static_cast<std::uint32_t>(c), 1) + "}";
    }
}

} // namespace

std::string QuotedText::quoted(std::string_view text)
{
    std::string result = "\"";
    result.reserve(text.size() + 2);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        std::int32_t c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            // Not UTF-8: each byte of the broken sequence as itself, so that it reads back as it was.
            for (std::int32_t k = start; k < i; ++k) {
                result += "\\x" + hex(bytes[k], 2);
            }
        } else if (c == '"' || c == '\\' || isControl(c)) {
            appendEscaped(result, c);
        } else {
            result.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        }
    }
    result += '"';
    return result;
}

std::string QuotedText::excerpt(std::string_view text)
{
    if (text.size() <= excerptLength) {
        return quoted(text);
    }
    // Back to the start of the character the limit falls in.
    const std::size_t cut = Utf8::characterStart(text, excerptLength);
    return quoted(text.substr(0, cut)) + "… (" + std::to_string(text.size()) + " bytes)";
}

} // namespace Platform
