/*
 * Looks up each Latin-digit symbol by key in the locale's data, once the locale's ICU name is seen
 * to ask for Latin digits.
 */
#include "core/DecimalSymbols.h"

#include "core/LocaleData.h"

#include <unicode/locid.h>

namespace Platform {

std::optional<DecimalSymbols> DecimalSymbols::of(const Locale& locale)
{
    icu::Locale icuLocale(locale.icuName().c_str());
    UErrorCode status = U_ZERO_ERROR;
    if (icuLocale.getKeywordValue<std::string>("numbers", status) != "latn") {
        return std::nullopt;
    }
    // The base name leaves out keywords: "de_DE@numbers=latn" reads the data of "de_DE", since
    // bundles are named without them.
    const LocaleData data(icuLocale.getBaseName());
    auto symbol = [&](const char* key, const char* lastResort) {
        return data.find({"NumberElements", "latn", "symbols", key}).value_or(lastResort);
    };
    DecimalSymbols symbols;
    symbols.decimalSeparator = symbol("decimal", ".");
    symbols.groupingSeparator = symbol("group", ",");
    symbols.minusSign = symbol("minusSign", "-");
    symbols.infinity = symbol("infinity", "\u221E");
    symbols.notANumber = symbol("nan", "NaN");
    return symbols;
}

} // namespace Platform
