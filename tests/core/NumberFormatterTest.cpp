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
    };
    for (const Case& c : cases) {
        const NumberFormatter& formatter = NumberFormatter::cached("#,##0.00", Locale::named(c.locale));
        for (std::size_t i = 0; i < std::size(values); ++i) {
            EXPECT_EQ(formatter.format(values[i]), c.expected[i]) << c.locale << " " << values[i];
        }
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
                std::string text =
                    NumberFormatter::cached("#,##0.0", Locale::named(locales[which])).format(1234.5);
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
