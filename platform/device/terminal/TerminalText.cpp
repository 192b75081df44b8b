#include "device/terminal/TerminalText.h"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <mutex>

namespace Device {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

std::u32string TerminalText::decode(std::string_view utf8)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || i + length > utf8.size()) {
            out += replacement;
            ++i;
            continue;
        }
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are not characters either.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            out += replacement;
            ++i;
            continue;
        }
        out += c;
        i += length;
    }
    return out;
}

std::string TerminalText::encode(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

int TerminalText::width(char32_t c)
{
    if (isControl(c)) {
        return 0;
    }
    useUtf8Ctype();
    int cells = ::wcwidth(static_cast<wchar_t>(c));
    // Characters the C library does not know still take a cell on screen.
    return cells < 0 ? 1 : cells;
}

int TerminalText::columns(std::string_view utf8)
{
    int total = 0;
    for (char32_t c : decode(utf8)) {
        total += width(c);
    }
    return total;
}

void TerminalText::useUtf8Ctype()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto isUtf8 = [] {
            const char* codeset = nl_langinfo(CODESET);
            return codeset != nullptr &&
                   (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
        };
        if (std::setlocale(LC_CTYPE, "") != nullptr && isUtf8()) {
            return;
        }
        std::setlocale(LC_CTYPE, "C.UTF-8");
    });
}

} // namespace Device
