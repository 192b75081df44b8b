#pragma once

#include "forms/StackOrientation.h"
#include "forms/Thickness.h"

#include <optional>
#include <string>
#include <string_view>

namespace Forms {

// Markup attribute texts to typed values. Numbers are read in the C locale whatever the current
// one is; a text that is not a value of the type raises the invalid-operation error saying why.
class ValueConverter
{
public:
    // Any text, as it is.
    static std::optional<std::string> ToText(std::string_view text);
    static double ToDouble(std::string_view text);
    static bool ToBool(std::string_view text);
    // "uniform", "horizontal,vertical" or "left,top,right,bottom".
    static Thickness ToThickness(std::string_view text);
    static StackOrientation ToOrientation(std::string_view text);
    // The shortest C-locale text that reads back as exactly `value`, for messages.
    static std::string Format(double value);
};

} // namespace Forms
