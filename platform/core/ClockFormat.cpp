#include "core/ClockFormat.h"

#include "core/LocaleData.h"
#include "core/Utf8.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace Platform {

namespace {

// The pattern's short time form: the fourth of the Gregorian date and time patterns.
constexpr int shortTimeIndex = 3;

bool isHourField(char field)
{
    return field == 'h' || field == 'H' || field == 'K' || field == 'k';
}

// Whitespace at either end of literal text, which a dropped day period leaves behind (ICU writes
// "h:mm\u202Fa").
std::string trimmed(const std::string& text, bool front, bool back)
{
    std::u32string characters = Utf8::decode(text);
    std::size_t start = 0;
    std::size_t end = characters.size();
    while (front && start < end && u_isUWhiteSpace(static_cast<UChar32>(characters[start]))) {
        ++start;
    }
    while (back && end > start && u_isUWhiteSpace(static_cast<UChar32>(characters[end - 1]))) {
        --end;
    }
    std::string kept;
    for (std::size_t i = start; i < end; ++i) {
        Utf8::append(kept, characters[i]);
    }
    return kept;
}

} // namespace

ClockFormat::ClockFormat(const Locale& locale)
{
    icu::Locale icuLocale(locale.icuName().c_str());
    const LocaleData data(icuLocale.getBaseName());
    parse(data.find({"calendar", "gregorian", "DateTimePatterns"}, shortTimeIndex).value_or("HH:mm"));

    // The locale's numbering system is a decimal one (Locale drops others); ICU's table of them is
    // read as a locale's data is.
    UErrorCode status = U_ZERO_ERROR;
    std::string system = icuLocale.getKeywordValue<std::string>("numbers", status);
    std::optional<std::string> digits;
    if (U_SUCCESS(status) && !system.empty()) {
        digits = LocaleData("numberingSystems").find({"numberingSystems", system.c_str(), "desc"});
    }
    // Ten digits, one character each; anything else is Latin.
    std::u32string characters = digits ? Utf8::decode(*digits) : U"0123456789";
    if (characters.size() != digits_.size()) {
        characters = U"0123456789";
    }
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        digits_[i] = Utf8::encode(characters[i]);
    }
}

void ClockFormat::parse(const std::string& pattern)
{
    std::string literal;
    auto flush = [&] {
        if (!literal.empty()) {
            parts_.push_back({0, 0, literal});
            literal.clear();
        }
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            // '' is a quote; 'text' is text.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal += '\'';
                i += 2;
                continue;
            }
            std::size_t close = pattern.find('\'', i + 1);
            close = close == std::string::npos ? pattern.size() : close;
            literal += pattern.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            std::size_t end = pattern.find_first_not_of(c, i);
            end = end == std::string::npos ? pattern.size() : end;
            flush();
            // Hours and minutes are shown; the day period and anything else a pattern may hold
            // are not.
            if (isHourField(c) || c == 'm') {
                parts_.push_back({c, static_cast<int>(end - i), {}});
                twelveHours_ = twelveHours_ || c == 'h' || c == 'K';
            }
            i = end;
            continue;
        }
        literal += c;
        ++i;
    }
    flush();
    // Text that only separated a dropped field from the rest goes; the text between fields stays.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].field == 0) {
            parts_[i].text = trimmed(parts_[i].text, i == 0 || parts_[i - 1].field == 0,
                                     i + 1 == parts_.size() || parts_[i + 1].field == 0);
        }
    }
}

std::string ClockFormat::number(int value, int width) const
{
    std::string decimal = std::to_string(value);
    std::string text;
    for (int pad = static_cast<int>(decimal.size()); pad < width; ++pad) {
        text += digits_[0];
    }
    for (char d : decimal) {
        text += digits_[static_cast<std::size_t>(d - '0')];
    }
    return text;
}

std::string ClockFormat::format(int hour, int minute) const
{
    std::string text;
    for (const Part& part : parts_) {
        switch (part.field) {
        case 0:
            text += part.text;
            break;
        case 'H':
            text += number(hour, part.width);
            break;
        case 'k':
            text += number(hour == 0 ? 24 : hour, part.width);
            break;
        case 'h':
            text += number(hour % 12 == 0 ? 12 : hour % 12, part.width);
            break;
        case 'K':
            text += number(hour % 12, part.width);
            break;
        case 'm':
            text += number(minute, part.width);
            break;
        }
    }
    return text;
}

} // namespace Platform
