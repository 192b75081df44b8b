#pragma once

#include <string>

namespace Device {

// How numbers are written back in dumps and error messages: in the script language's own form, so
// that they read back exactly as they were (texts are quoted by Platform::QuotedText).
class ScriptFormat
{
public:
    // The shortest form that reads back exactly, in the C locale whatever the process locale.
    static std::string number(double value);
};

} // namespace Device
