#pragma once

#include "core/Locale.h"
#include "core/PlainNumberFormat.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class IcuNumberFormat;

// Formats numbers with a decimal pattern ("#,##0.00") under a locale's conventions: its decimal
// separator, grouping separator, minus sign and digits (Latin unless the locale names its
// numbering system). A pattern of digits, grouping and a decimal separator is formatted with the
// locale's symbols from ICU's data, read once, to the text ICU would give; any other goes through
// ICU's number formatting. Immutable, so safe to share.
class NumberFormatter
{
public:
    // An invalid pattern raises InvalidOperationError naming it.
    NumberFormatter(std::string_view pattern, const Locale& locale);
    ~NumberFormatter();
    NumberFormatter(const NumberFormatter&) = delete;
    NumberFormatter& operator=(const NumberFormatter&) = delete;

    // UTF-8; rounded half to even, as ICU does.
    std::string format(double value) const;

    // The formatter for (pattern, locale), built on first use and kept, so that repeated
    // formatting costs no set-up. Safe from any thread.
    static const NumberFormatter& cached(std::string_view pattern, const Locale& locale);
    // Under the current locale.
    static std::string format(double value, std::string_view pattern);

    const std::string& pattern() const { return pattern_; }
    const Locale& locale() const { return locale_; }
    // Whether it formats without ICU's number formatting.
    bool isPlain() const { return plain_.has_value(); }

private:
    std::string pattern_;
    const Locale& locale_;
    std::optional<PlainNumberFormat> plain_;
    std::unique_ptr<IcuNumberFormat> icu_; // when the pattern is not plain
};

} // namespace Platform
