#include "core/ClockFormat.h"

#include "core/LocaleData.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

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
    std::size_t start = 0;
    std::size_t end = text.size();
    auto spaceAt = [&](std::size_t at, std::size_t& next) {
        UChar32 c = 0;
        std::size_t i = at;
        U8_NEXT(text.data(), i, text.size(), c);
        next = i;
        return c >= 0 && u_isUWhiteSpace(c);
    };
    std::size_t next = 0;
    while (front && start < end && spaceAt(start, next)) {
        start = next;
    }
    while (back && end > start) {
        std::size_t at = end - 1;
        while (at > start && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            --at;
        }
        if (!spaceAt(at, next)) {
            break;
        }
        end = at;
    }
    return text.substr(start, end - start);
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
    std::size_t at = 0;
    for (int i = 0; i < 10; ++i) {
        digits_[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('0' + i));
    }
    if (digits) {
        std::array<std::string, 10> read;
        int count = 0;
        while (at < digits->size() && count < 10) {
            std::size_t start = at;
            UChar32 c = 0;
            U8_NEXT(digits->data(), at, digits->size(), c);
            read[static_cast<std::size_t>(count++)] = digits->substr(start, at - start);
        }
        if (count == 10 && at == digits->size()) {
            digits_ = read;
        }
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
