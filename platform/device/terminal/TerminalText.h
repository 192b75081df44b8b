#pragma once

#include <string>
#include <string_view>

namespace Device {

// Text as the terminal holds it: UTF-8 decoded to characters, and how many cells each one takes.
class TerminalText
{
public:
    // Bytes that are not UTF-8 become U+FFFD, so that a bad string still shows where it is.
    static std::u32string decode(std::string_view utf8);
    static std::string encode(char32_t character);
    // 2 for wide characters, 0 for combining marks and control characters, else 1.
    static int width(char32_t character);
    static int columns(std::string_view utf8);
    // The wide-character functions and the curses library need a UTF-8 LC_CTYPE; the environment
    // may give "C". Only the character type category changes, never numbers or collation.
    static void useUtf8Ctype();
};

} // namespace Device
