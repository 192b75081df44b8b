#include "core/PlainNumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Platform {

namespace {

// A non-negative decimal number: the digit characters, the first at 10^exponent; no trailing
// zeros, and zero is "0".
struct Decimal
{
    char digits[24]; // the shortest form of a double has at most 17 digits
    int count = 0;
    int exponent = 0;

    char at(int magnitude) const
    {
        int index = exponent - magnitude;
        return index >= 0 && index < count ? digits[index] : '0';
    }

    void setZero()
    {
        digits[0] = '0';
        count = 1;
        exponent = 0;
    }
};

// The shortest digits that read back as `magnitude` (finite, not negative).
Decimal shortest(double magnitude)
{
    char text[32]; // "d.dddddddddddddddde-308"
    const char* end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
    Decimal decimal;
    const char* c = text;
    for (; *c != 'e'; ++c) {
        if (*c != '.') {
            decimal.digits[decimal.count++] = *c;
        }
    }
    ++c;
    c += *c == '+'; // from_chars reads a minus but no plus
    std::from_chars(c, end, decimal.exponent);
    return decimal;
}

// Leaves no digit below 10^-fractionDigits, rounding half to even.
void roundHalfToEven(Decimal& decimal, int fractionDigits)
{
    int keep = decimal.exponent + 1 + fractionDigits;
    if (keep >= decimal.count) {
        return;
    }
    if (keep < 0) {
        decimal.setZero();
        return;
    }
    char first = decimal.digits[keep];
    bool moreAfterFirst = std::any_of(decimal.digits + keep + 1, decimal.digits + decimal.count,
                                      [](char digit) { return digit != '0'; });
    bool lastKeptIsOdd = keep > 0 && (decimal.digits[keep - 1] - '0') % 2 == 1;
    bool up = first > '5' || (first == '5' && (moreAfterFirst || lastKeptIsOdd));
    decimal.count = keep;
    if (up) {
        // Trailing nines carry into the digit before them and drop out as trailing zeros.
        while (decimal.count > 0 && decimal.digits[decimal.count - 1] == '9') {
            --decimal.count;
        }
        if (decimal.count == 0) {
            decimal.digits[0] = '1';
            decimal.count = 1;
            ++decimal.exponent;
        } else {
            ++decimal.digits[decimal.count - 1];
        }
        return;
    }
    while (decimal.count > 0 && decimal.digits[decimal.count - 1] == '0') {
        --decimal.count;
    }
    if (decimal.count == 0) {
        decimal.setZero();
    }
}

bool isLatin(const std::array<std::string, 10>& digits)
{
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] != std::string(1, static_cast<char>('0' + i))) {
            return false;
        }
    }
    return true;
}

} // namespace

PlainNumberFormat::PlainNumberFormat(Digits digits, Symbols symbols)
    : digits_(digits), symbols_(std::move(symbols)), latinDigits_(isLatin(symbols_.digits))
{
    if (digits_.secondaryGrouping <= 0) {
        digits_.secondaryGrouping = digits_.grouping;
    }
}

std::string PlainNumberFormat::format(double value) const
{
    std::string text;
    if (std::signbit(value)) {
        text = symbols_.negativePrefix;
    }
    if (std::isnan(value)) {
        return text + symbols_.notANumber;
    }
    if (std::isinf(value)) {
        return text + symbols_.infinity;
    }
    Decimal decimal = shortest(std::fabs(value));
    roundHalfToEven(decimal, digits_.maxFraction);
    int integerDigits = std::max(decimal.exponent + 1, digits_.minInteger);
    int fractionDigits = std::max(decimal.count - 1 - decimal.exponent, digits_.minFraction);
    std::size_t digitSize = latinDigits_ ? 1 : symbols_.digits[0].size();
    text.reserve(text.size() +
                 static_cast<std::size_t>(integerDigits + fractionDigits) *
                     (digitSize + symbols_.groupingSeparator.size()) +
                 symbols_.decimalSeparator.size());
    for (int magnitude = integerDigits - 1; magnitude >= 0; --magnitude) {
        appendDigit(text, decimal.at(magnitude));
        if (separatorAfter(magnitude)) {
            text += symbols_.groupingSeparator;
        }
    }
    if (fractionDigits > 0 || digits_.decimalSeparatorAlwaysShown) {
        text += symbols_.decimalSeparator;
    }
    for (int magnitude = -1; magnitude >= -fractionDigits; --magnitude) {
        appendDigit(text, decimal.at(magnitude));
    }
    return text;
}

void PlainNumberFormat::appendDigit(std::string& text, char digit) const
{
    if (latinDigits_) {
        text += digit;
    } else {
        text += symbols_.digits[static_cast<std::size_t>(digit - '0')];
    }
}

// Whether a grouping separator follows the digit at 10^magnitude.
bool PlainNumberFormat::separatorAfter(int magnitude) const
{
    return digits_.grouping > 0 && magnitude >= digits_.grouping &&
           (magnitude - digits_.grouping) % digits_.secondaryGrouping == 0;
}

} // namespace Platform
