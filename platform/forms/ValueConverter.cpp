#include "forms/ValueConverter.h"

#include "core/InvalidOperationError.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace Forms {

namespace {

// A text of blanks alone gives an empty view; otherwise the result points into the argument's
// characters and must not outlive them.
std::string_view trimmed(std::string_view text)
{
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, which keeps the result independent of the locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void refuse(std::string_view text, std::string_view what)
{
    throw Platform::InvalidOperationError("\"" + std::string(text) + "\" is not " + std::string(what));
}

} // namespace

std::optional<std::string> ValueConverter::ToText(std::string_view text)
{
    return std::string(text);
}

double ValueConverter::ToDouble(std::string_view text)
{
    auto number = trimmed(text);
    // std::from_chars takes a leading minus but no plus.
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
    }
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text must be used up, so "12px" is refused; from_chars also reads "inf" and "nan",
    // which the finite check turns away.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(value)) {
        refuse(text, "a number");
    }
    return value;
}

bool ValueConverter::ToBool(std::string_view text)
{
    auto word = trimmed(text);
    if (equalsIgnoringCase(word, "true")) {
        return true;
    }
    if (equalsIgnoringCase(word, "false")) {
        return false;
    }
    refuse(text, "true or false");
}

Thickness ValueConverter::ToThickness(std::string_view text)
{
    std::vector<double> parts;
    std::size_t start = 0;
    for (;;) {
        auto comma = text.find(',', start);
        auto part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        try {
            parts.push_back(ToDouble(part));
        } catch (const Platform::InvalidOperationError&) {
            // Raised anew so that the message quotes the whole attribute and not just the part
            // that failed, as the empty middle of "1,,2" would.
            refuse(text, "a thickness (\"u\", \"h,v\" or \"l,t,r,b\")");
        }
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    switch (parts.size()) {
    case 1:
        return {parts[0], parts[0], parts[0], parts[0]};
    case 2:
        // "10,5" gives left and right 10, top and bottom 5.
        return {parts[0], parts[1], parts[0], parts[1]};
    case 4:
        return {parts[0], parts[1], parts[2], parts[3]};
    default:
        refuse(text, "a thickness (\"u\", \"h,v\" or \"l,t,r,b\")");
    }
}

StackOrientation ValueConverter::ToOrientation(std::string_view text)
{
    // Unlike true and false, these words must match in case.
    auto word = trimmed(text);
    if (word == "Vertical") {
        return StackOrientation::Vertical;
    }
    if (word == "Horizontal") {
        return StackOrientation::Horizontal;
    }
    refuse(text, "an orientation (Vertical or Horizontal)");
}

std::string ValueConverter::Format(double value)
{
    // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of
    // room.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

} // namespace Forms
