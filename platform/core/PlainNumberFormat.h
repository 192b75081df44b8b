#pragma once

#include "core/DecimalSymbols.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// A decimal format of digits, grouping separators and a decimal separator only (what patterns
// such as "#,##0.00" say), formatted without ICU's number formatting: the shortest decimal form
// of the value rounded half to even at the last fraction digit, which is what ICU does, in the
// locale's symbols as ICU's data gives them, in Latin digits. Immutable, so safe to share.
class PlainNumberFormat
{
public:
    struct Digits
    {
        int minInteger = 1; // at least 1
        int minFraction = 0;
        int maxFraction = 0;
        int grouping = 0;          // digits in the group next to the decimal separator; 0 for no grouping
        int secondaryGrouping = 0; // the other groups' size; 0 for the same as `grouping`
        bool decimalSeparatorAlwaysShown = false;

        // What ICU reads from a plain pattern; nothing for a pattern that is not one (another
        // character, '#' after '0', a separator out of place, no integer digit), which only ICU
        // formats or refuses.
        static std::optional<Digits> of(std::string_view pattern);
    };

    PlainNumberFormat(Digits digits, DecimalSymbols symbols);

    std::string format(double value) const;

private:
    bool separatorAfter(int magnitude) const;

    Digits digits_;
    DecimalSymbols symbols_;
};

} // namespace Platform
