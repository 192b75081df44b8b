#include "core/PlainNumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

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

// The digits of `scaled` / 10^fractionDigits.
Decimal fromScaled(std::uint64_t scaled, int fractionDigits)
{
    Decimal decimal;
    if (scaled == 0) {
        decimal.setZero();
        return decimal;
    }
    decimal.count = static_cast<int>(
        std::to_chars(decimal.digits, decimal.digits + sizeof decimal.digits, scaled).ptr - decimal.digits);
    decimal.exponent = decimal.count - 1 - fractionDigits;
    while (decimal.digits[decimal.count - 1] == '0') {
        --decimal.count;
    }
    return decimal;
}

// `magnitude` (finite, not negative) with no digit below 10^-fractionDigits, as ICU rounds it:
// its shortest form, half to even. Where the value times 10^fractionDigits is small and far from
// a tie, rounding that product gives the same digits: its error and the shortest form's distance
// from the double are both below 2^-12 there, so the shortest form is only needed near a tie.
Decimal rounded(double magnitude, int fractionDigits)
{
    constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (fractionDigits < static_cast<int>(std::size(powersOfTen))) {
        double scaled = magnitude * powersOfTen[fractionDigits];
        double whole = std::floor(scaled);
        if (scaled < 0x1p40 && std::fabs(scaled - whole - 0.5) > 0x1p-10) {
            return fromScaled(static_cast<std::uint64_t>(whole) + (scaled - whole > 0.5), fractionDigits);
        }
    }
    Decimal decimal = shortest(magnitude);
    roundHalfToEven(decimal, fractionDigits);
    return decimal;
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
    Decimal decimal = rounded(std::fabs(value), digits_.maxFraction);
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
