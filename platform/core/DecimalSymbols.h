#pragma once

#include "core/Locale.h"

#include <optional>
#include <string>

namespace Platform {

// The symbols a locale writes decimal numbers with in Latin digits, in UTF-8: its separators and
// signs. Read from ICU's locale data as ICU's number formatting reads them: each symbol from the
// first locale up the fallback chain that has it, else ICU's last resort.
struct DecimalSymbols
{
    std::string decimalSeparator;
    std::string groupingSeparator;
    std::string minusSign;
    std::string infinity;
    std::string notANumber;

    // Nothing for a locale with another numbering system: ICU's data points some of those to the
    // symbols of the locale asked for, which only ICU's own lookup follows.
    static std::optional<DecimalSymbols> of(const Locale& locale);
};

} // namespace Platform
