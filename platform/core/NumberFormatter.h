#pragma once

#include "core/Locale.h"

#include <string>
#include <string_view>

#include <unicode/numberformatter.h>

namespace Platform {

// Formats numbers with a decimal pattern ("#,##0.00") under a locale's conventions: its decimal
// separator, grouping separator and minus sign, in Latin digits. Immutable, so safe to share.
class NumberFormatter
{
public:
    // An invalid pattern raises InvalidOperationError naming it.
    NumberFormatter(std::string_view pattern, const Locale& locale);

    // UTF-8; ICU rounds half to even.
    std::string format(double value) const;

    // The formatter for (pattern, locale), built on first use and kept, so that repeated
    // formatting costs no ICU set-up. Safe from any thread.
    static const NumberFormatter& cached(std::string_view pattern, const Locale& locale);
    // Under the current locale.
    static std::string format(double value, std::string_view pattern);

    const std::string& pattern() const { return pattern_; }
    const Locale& locale() const { return locale_; }

private:
    std::string pattern_;
    const Locale& locale_;
    icu::number::LocalizedNumberFormatter formatter_;
};

} // namespace Platform
