// The status bar's time of day under a locale, and against ICU's own formatting of the locale's
// short time in every locale ICU has.
#include "core/ClockFormat.h"

#include <gtest/gtest.h>

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

using Platform::ClockFormat;
using Platform::Locale;

namespace {

struct ClockCase
{
    const char* locale;
    const char* morning; // 9:05
    const char* evening; // 21:45
    const char* midnight;
};

TEST(ClockFormat, WritesTheTimeInTheLocalesHourCycleAndSeparatorsWithoutTheDayPeriod)
{
    const ClockCase cases[] = {
        {"en_US", "9:05", "9:45", "12:00"},
        {"de_DE", "09:05", "21:45", "00:00"},
        // Through the fallback chain: de_CH's data has no time patterns of its own.
        {"de_CH", "09:05", "21:45", "00:00"},
        {"en_GB", "09:05", "21:45", "00:00"},
        {"ja_JP", "9:05", "21:45", "0:00"},
        {"fi_FI", "9.05", "21.45", "0.00"},
        {"fr_CA", "09 h 05", "21 h 45", "00 h 00"},
        // The day period before the hours goes, as after them.
        {"ko_KR", "9:05", "9:45", "12:00"},
        // zh_TW's data is zh_Hant_TW's, whose parent is zh_Hant (12 hours), not zh (24).
        {"zh_TW", "9:05", "9:45", "12:00"},
        {"zh_CN", "09:05", "21:45", "00:00"},
        // Latin digits unless the locale names a numbering system, as the readout.
        {"ar_EG", "9:05", "9:45", "12:00"},
        {"ar_EG@numbers=arab", "\u0669:\u0660\u0665", "\u0669:\u0664\u0665", "\u0661\u0662:\u0660\u0660"},
        {"th_TH@numbers=thai", "\u0E50\u0E59:\u0E50\u0E55", "\u0E52\u0E51:\u0E54\u0E55",
         "\u0E50\u0E50:\u0E50\u0E50"},
        {"en_US_POSIX", "9:05", "9:45", "12:00"},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.locale);
        ClockFormat clock(Locale::named(c.locale));
        EXPECT_EQ(clock.format(9, 5), c.morning);
        EXPECT_EQ(clock.format(21, 45), c.evening);
        EXPECT_EQ(clock.format(0, 0), c.midnight);
    }
}

// ICU's short time of the locale at that hour and minute, in the digits the platform uses.
std::string icuTime(const Locale& locale, int hour, int minute)
{
    icu::Locale icuLocale(locale.icuName().c_str());
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale));
    format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    icu::UnicodeString text;
    format->format(static_cast<UDate>((hour * 60 + minute) * 60 * 1000.0), text);
    std::string utf8;
    return text.toUTF8String(utf8);
}

TEST(ClockFormat, AgreesWithIcuInEveryLocaleOnTheHourCycleAndTheText)
{
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    ASSERT_GT(count, 500);
    for (int32_t i = 0; i < count; ++i) {
        const Locale& locale = Locale::named(available[i].getName());
        SCOPED_TRACE(locale.id());
        ClockFormat clock(locale);
        for (auto [hour, minute] : {std::pair{9, 5}, std::pair{21, 45}, std::pair{0, 0}, std::pair{12, 30}}) {
            // ICU's text holds the day period where the locale writes one; the rest is ours.
            std::string ours = clock.format(hour, minute);
            std::string icu = icuTime(locale, hour, minute);
            EXPECT_NE(icu.find(ours), std::string::npos) << "ours " << ours << ", ICU's " << icu;
        }
        // The evening's hour tells the cycle: 21 in 24 hours, 9 in 12.
        EXPECT_EQ(clock.hasTwelveHours(), icuTime(locale, 21, 45).find("21") == std::string::npos);
    }
}

} // namespace
