#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// How a text from outside (a script's string, a view's text, an environment variable, a locale
// name) is written into a message or a dump: escaped, so that nothing of it reaches a terminal raw,
// in the script language's own form, so that it reads back exactly as it was.
class QuotedText
{
public:
    // In double quotes, escaped as the script reader reads them back: \" \\ \n \t \r and \e, every
    // other C0 and C1 control, DEL and the bidi controls as \u{HEX}, and each byte that is not part
    // of a UTF-8 character as \xHH. Other characters stay raw UTF-8.
    static std::string quoted(std::string_view text);
    // quoted() of at most the first excerptLength bytes (cut at a character), then "…" and the
    // whole size when the text is longer: how messages quote what came from outside.
    static std::string excerpt(std::string_view text);

    static constexpr std::size_t excerptLength = 48;
};

} // namespace Platform
