#pragma once

#include <string>
#include <string_view>

namespace Device {

// How scripts' values are written back in dumps and error messages, so that they read back as the
// script language reads them.
class ScriptFormat
{
public:
    // In double quotes, with \" \\ and \n escaped; other characters as raw UTF-8.
    static std::string quoted(std::string_view text);
    // The shortest form that reads back exactly, in the C locale whatever the process locale.
    static std::string number(double value);
};

} // namespace Device
