#pragma once

#include "core/QuotedText.h"

#include <string>
#include <string_view>

namespace Device {

// How values are written back in dumps and error messages: in the script language's own form, so
// that they read back exactly as they were, and so that no text reaches a terminal raw.
class ScriptFormat
{
public:
    // Platform::QuotedText's forms, under the script's name for them.
    static std::string quoted(std::string_view text);
    static std::string excerpt(std::string_view text);
    // The shortest form that reads back exactly, in the C locale whatever the process locale.
    static std::string number(double value);

    static constexpr std::size_t excerptLength = Platform::QuotedText::excerptLength;
};

} // namespace Device
