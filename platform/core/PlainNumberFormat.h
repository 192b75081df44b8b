#pragma once

#include <array>
#include <string>

namespace Platform {

// A decimal format of digits, grouping separators and a decimal separator only (what patterns
// such as "#,##0.00" say), formatted without ICU: the shortest decimal form of the value
// (std::to_chars) rounded half to even at the last fraction digit, which is what ICU does, in
// the symbols ICU gave for the locale. Immutable, so safe to share.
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
    };

    // UTF-8, as the locale writes them.
    struct Symbols
    {
        std::array<std::string, 10> digits;
        std::string decimalSeparator;
        std::string groupingSeparator;
        std::string negativePrefix;
        std::string infinity;
        std::string notANumber;
    };

    PlainNumberFormat(Digits digits, Symbols symbols);

    std::string format(double value) const;

private:
    void appendDigit(std::string& text, char digit) const;
    bool separatorAfter(int magnitude) const;

    Digits digits_;
    Symbols symbols_;
    bool latinDigits_;
};

} // namespace Platform
