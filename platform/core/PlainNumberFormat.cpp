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

} // namespace

std::optional<PlainNumberFormat::Digits> PlainNumberFormat::Digits::of(std::string_view pattern)
{
    std::size_t point = pattern.find('.');
    std::string_view integer = pattern.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    // Integer part: '#'s, then '0's, with separators between digits.
    Digits digits;
    int zeros = 0;
    int sinceSeparator = 0;
    int separators = 0;
    int lastGroup = 0; // the digits between the last two separators
    for (std::size_t i = 0; i < integer.size(); ++i) {
        char c = integer[i];
        if (c == ',') {
            if (sinceSeparator == 0 || i + 1 == integer.size()) {
                return std::nullopt;
            }
            ++separators;
            lastGroup = sinceSeparator;
            sinceSeparator = 0;
        } else if (c == '0' || (c == '#' && zeros == 0)) {
            zeros += c == '0';
            ++sinceSeparator;
        } else {
            return std::nullopt;
        }
    }
    if (separators > 0) {
        digits.grouping = sinceSeparator;
        // Two separators or more: the group between the last two is the size of all the others.
        digits.secondaryGrouping = separators > 1 ? lastGroup : 0;
    }
    // Fraction part: '0's, then '#'s.
    std::size_t fractionZeros = fraction.find_first_not_of('0');
    fractionZeros = fractionZeros == std::string_view::npos ? fraction.size() : fractionZeros;
    if (fraction.find_first_not_of('#', fractionZeros) != std::string_view::npos || integer.empty()) {
        return std::nullopt;
    }
    digits.minFraction = static_cast<int>(fractionZeros);
    digits.maxFraction = static_cast<int>(fraction.size());
    digits.decimalSeparatorAlwaysShown = point != std::string_view::npos && fraction.empty();
    // ICU shows at least one integer digit for "#.##", none for "#.00".
    if (zeros == 0 && digits.minFraction > 0) {
        return std::nullopt;
    }
    digits.minInteger = std::max(zeros, 1);
    return digits;
}

PlainNumberFormat::PlainNumberFormat(Digits digits, DecimalSymbols symbols)
    : digits_(digits), symbols_(std::move(symbols))
{
    if (digits_.secondaryGrouping <= 0) {
        digits_.secondaryGrouping = digits_.grouping;
    }
}

std::string PlainNumberFormat::format(double value) const
{
    std::string text;
    if (std::signbit(value)) {
        text = symbols_.minusSign;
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
    text.reserve(text.size() +
                 static_cast<std::size_t>(integerDigits + fractionDigits) *
                     (1 + symbols_.groupingSeparator.size()) +
                 symbols_.decimalSeparator.size());
    for (int magnitude = integerDigits - 1; magnitude >= 0; --magnitude) {
        text += decimal.at(magnitude);
        if (separatorAfter(magnitude)) {
            text += symbols_.groupingSeparator;
        }
    }
    if (fractionDigits > 0 || digits_.decimalSeparatorAlwaysShown) {
        text += symbols_.decimalSeparator;
    }
    for (int magnitude = -1; magnitude >= -fractionDigits; --magnitude) {
        text += decimal.at(magnitude);
    }
    return text;
}

// Whether a grouping separator follows the digit at 10^magnitude.
bool PlainNumberFormat::separatorAfter(int magnitude) const
{
    return digits_.grouping > 0 && magnitude >= digits_.grouping &&
           (magnitude - digits_.grouping) % digits_.secondaryGrouping == 0;
}

} // namespace Platform
