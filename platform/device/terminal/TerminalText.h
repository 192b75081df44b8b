#pragma once

#include <string>
#include <string_view>

namespace Device {

// How many cells text takes in a terminal, and whether the terminal is sent UTF-8.
class TerminalText
{
public:
    // 2 for wide characters, 0 for combining marks and control characters, else 1: as a UTF-8
    // terminal draws them, whatever the locale (a terminal of another character set is sent a
    // stand-in for each cell of a character beyond ASCII).
    static int width(char32_t character);
    static int columns(std::string_view utf8);
    // Curses writes in the character set of the environment's LC_CTYPE: takes it, once. Only the
    // character type category changes, never numbers or collation.
    static void useLocaleCtype();
    // Whether that character set is UTF-8; otherwise the terminal is sent ASCII and its own
    // line-drawing characters.
    static bool isUtf8();
};

} // namespace Device
