#include "device/terminal/TerminalText.h"

#include "core/Utf8.h"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>
#include <mutex>

namespace Device {

namespace {

// The C library's widths of a UTF-8 locale, for this thread only while it measures.
int utf8Width(char32_t c)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (utf8 == nullptr) {
        return ::wcwidth(static_cast<wchar_t>(c));
    }
    const locale_t previous = uselocale(utf8);
    const int cells = ::wcwidth(static_cast<wchar_t>(c));
    uselocale(previous);
    return cells;
}

} // namespace

int TerminalText::width(char32_t c)
{
    if (Platform::Utf8::isControl(c)) {
        return 0;
    }
    int cells = utf8Width(c);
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

void TerminalText::useLocaleCtype()
{
    static std::once_flag once;
    std::call_once(once, [] { std::setlocale(LC_CTYPE, ""); });
}

bool TerminalText::isUtf8()
{
    useLocaleCtype();
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

} // namespace Device
