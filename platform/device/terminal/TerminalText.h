#pragma once

#include <string>
#include <string_view>

namespace Device {

// How many cells text takes in a terminal.
class TerminalText
{
public:
    // 2 for wide characters, 0 for combining marks and control characters, else 1.
    static int width(char32_t character);
    static int columns(std::string_view utf8);
    // The wide-character functions and the curses library need a UTF-8 LC_CTYPE; the environment
    // may give "C". Only the character type category changes, never numbers or collation.
    static void useUtf8Ctype();
};

} // namespace Device
