#include "core/NumberFormatter.h"
#include "core/InvalidOperationError.h"

#include <gtest/gtest.h>

#include <thread>

using Platform::Locale;
using Platform::NumberFormatter;

TEST(NumberFormatter, FollowsTheLocalesSeparatorsAndMinusInLatinDigits)
{
    const double values[] = {0, 1, 0.5, -0.25, 1234.5, 1234567.891, 0.125, 0.375};
    struct Case
    {
        const char* locale;
        const char* expected[std::size(values)];
    };
    // 0.125 and 0.375 are exact in binary, so they show the rounding itself: ICU rounds half to even
    // (0.125 -> 0.12, 0.375 -> 0.38).
    const Case cases[] = {
        {"en_US", {"0.00", "1.00", "0.50", "-0.25", "1,234.50", "1,234,567.89", "0.12", "0.38"}},
        {"de_DE", {"0,00", "1,00", "0,50", "-0,25", "1.234,50", "1.234.567,89", "0,12", "0,38"}},
        // Grouping with U+202F NARROW NO-BREAK SPACE.
        {"fr_FR",
         {"0,00", "1,00", "0,50", "-0,25", "1\u202F234,50", "1\u202F234\u202F567,89", "0,12", "0,38"}},
        // Grouping with U+2019 RIGHT SINGLE QUOTATION MARK.
        {"de_CH",
         {"0.00", "1.00", "0.50", "-0.25", "1\u2019234.50", "1\u2019234\u2019567.89", "0.12", "0.38"}},
        // Latin digits instead of the locale's Arabic-Indic ones; the minus carries U+200E
        // LEFT-TO-RIGHT MARK.
        {"ar_EG", {"0.00", "1.00", "0.50", "\u200E-0.25", "1,234.50", "1,234,567.89", "0.12", "0.38"}},
        // The pattern's grouping of three, not the locale's own lakh grouping.
        {"hi_IN", {"0.00", "1.00", "0.50", "-0.25", "1,234.50", "1,234,567.89", "0.12", "0.38"}},
        // A numbering system the id names: Arabic-Indic digits with the Arabic separators (U+066B,
        // U+066C) and U+061C ARABIC LETTER MARK before the minus; Thai digits.
        {"ar_EG@numbers=arab",
         {"\u0660\u066B\u0660\u0660", "\u0661\u066B\u0660\u0660", "\u0660\u066B\u0665\u0660",
          "\u061C-\u0660\u066B\u0662\u0665", "\u0661\u066C\u0662\u0663\u0664\u066B\u0665\u0660",
          "\u0661\u066C\u0662\u0663\u0664\u066C\u0665\u0666\u0667\u066B\u0668\u0669",
          "\u0660\u066B\u0661\u0662", "\u0660\u066B\u0663\u0668"}},
        {"th_TH@numbers=thai",
         {"\u0E50.\u0E50\u0E50", "\u0E51.\u0E50\u0E50", "\u0E50.\u0E55\u0E50", "-\u0E50.\u0E52\u0E55",
          "\u0E51,\u0E52\u0E53\u0E54.\u0E55\u0E50",
          "\u0E51,\u0E52\u0E53\u0E54,\u0E55\u0E56\u0E57.\u0E58\u0E59", "\u0E50.\u0E51\u0E52",
          "\u0E50.\u0E53\u0E58"}},
    };
    for (const Case& c : cases) {
        const NumberFormatter& formatter = NumberFormatter::cached("#,##0.00", Locale::named(c.locale));
        for (std::size_t i = 0; i < std::size(values); ++i) {
            EXPECT_EQ(formatter.format(values[i]), c.expected[i]) << c.locale << " " << values[i];
        }
    }
}

// A numbering system that is not a decimal one ICU knows is dropped with a warning, as an unknown
// locale is.
TEST(NumberFormatter, AnUnusableNumberingSystemFallsBackToLatinDigitsWithOneWarning)
{
    struct Case
    {
        const char* id;
        const char* expectedId;
        const char* warning;
    };
    const Case cases[] = {
        {"th_TH@numbers=xyz", "th_TH", "unknown numbering system \"xyz\" in locale \"th_TH@numbers=xyz\""},
        {"ar_EG@numbers=roman", "ar_EG",
         "unknown numbering system \"roman\" in locale \"ar_EG@numbers=roman\""},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const Locale& locale = Locale::named(c.id);
        Locale::named(c.id);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(locale.id(), c.expectedId);
        EXPECT_EQ(log, std::string(c.warning) + ": using Latin digits\n");
        EXPECT_EQ(NumberFormatter::cached("#,##0.00", locale).format(1234.5).substr(0, 1), "1") << c.id;
    }
}

TEST(NumberFormatter, AnInvalidPatternIsAnErrorNamingIt)
{
    const char* patterns[] = {"", "abc", "'0'", "0#", "#,##0.00.0", "'#,##0", "#,##0.0#E0"};
    for (const char* pattern : patterns) {
        try {
            NumberFormatter::cached(pattern, Locale::named("en_US"));
            ADD_FAILURE() << "no error for \"" << pattern << "\"";
        } catch (const Platform::InvalidOperationError& e) {
            EXPECT_NE(
                std::string(e.what()).find("invalid number format pattern \"" + std::string(pattern) + "\""),
                std::string::npos)
                << e.what();
        }
    }
}

TEST(NumberFormatter, KeepsOneFormatterPerPatternAndLocale)
{
    const Locale& de = Locale::named("de_DE");
    const Locale& fr = Locale::named("fr_FR");
    std::string pattern = "0.00";
    const NumberFormatter& first = NumberFormatter::cached(pattern, de);
    EXPECT_EQ(&NumberFormatter::cached(std::string(pattern), de), &first);
    EXPECT_NE(&NumberFormatter::cached(pattern, fr), &first);
    EXPECT_NE(&NumberFormatter::cached("0.000", de), &first);
    EXPECT_EQ(NumberFormatter::cached("0.000", de).format(0.5), "0,500");
}

TEST(NumberFormatter, FormattersBuiltAndUsedFromSeveralThreadsAgree)
{
    const char* locales[] = {"en_US", "de_DE", "fr_FR", "de_CH"};
    const char* expected[] = {"1,234.5", "1.234,5", "1\u202F234,5", "1\u2019234.5"};
    std::vector<std::thread> threads;
    std::vector<std::string> failures(8);
    for (std::size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                std::size_t which = (t + static_cast<std::size_t>(round)) % std::size(locales);
                // The own path and, with a negative part of its own, ICU's.
                const char* pattern = round % 2 == 0 ? "#,##0.0" : "#,##0.0;-#,##0.0";
                std::string text =
                    NumberFormatter::cached(pattern, Locale::named(locales[which])).format(1234.5);
                if (text != expected[which]) {
                    failures[t] = std::string(locales[which]) + ": " + text;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const std::string& failure : failures) {
        EXPECT_EQ(failure, "");
    }
}
