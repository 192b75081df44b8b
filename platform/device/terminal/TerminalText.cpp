#include "device/terminal/TerminalText.h"

#include "core/Utf8.h"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <mutex>

namespace Device {

int TerminalText::width(char32_t c)
{
    if (Platform::Utf8::isControl(c)) {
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
    for (char32_t c : Platform::Utf8::decode(utf8)) {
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
