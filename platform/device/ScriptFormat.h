#pragma once

#include <string>
#include <string_view>

namespace Device {

// How values are written back in dumps and error messages: in the script language's own form, so
// that they read back exactly as they were, and so that no text reaches a terminal raw.
class ScriptFormat
{
public:
    // In double quotes, escaped as the script reader reads them back: \" \\ \n \t \r and \e, every
    // other C0 and C1 control, DEL and the bidi controls as \u{HEX}, and each byte that is not part
    // of a UTF-8 character as \xHH. Other characters stay raw UTF-8.
    static std::string quoted(std::string_view text);
    // quoted() of at most the first excerptLength bytes (cut at a character), then "…" and the
    // whole size when the text is longer: how error messages quote what a user typed or pasted.
    static std::string excerpt(std::string_view text);
    // The shortest form that reads back exactly, in the C locale whatever the process locale.
    static std::string number(double value);

    static constexpr std::size_t excerptLength = 48;
};

} // namespace Device
