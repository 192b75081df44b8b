// The formatter's own path against ICU itself: the same text for every value, pattern and locale.
#include "core/NumberFormatter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <memory>
#include <random>
#include <sstream>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numberformatter.h>
#include <unicode/numsys.h>
#include <unicode/strenum.h>

using Platform::Locale;
using Platform::NumberFormatter;

namespace {

// The readout's pattern and others of digits, grouping and a decimal separator: grouping of two
// sizes, optional and many fraction digits, padded integers, no fraction, a lone decimal separator,
// no integer digit (which ICU reads as one).
const char* const plainPatterns[] = {"#,##0.00",    "0.00",       "#,##0.###", "#,##,##0.0#",  "0",
                                     "#,##0",       "00.000",     "#,##0.",    "0.0000000000", "#.##",
                                     "#,###,##0.0", "000,000.##", "#0.0"};

// ICU's own formatting, set up as the formatter's ICU path used to be: the pattern with the
// locale's symbols.
class IcuReference
{
public:
    IcuReference(const char* pattern, const Locale& locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale icuLocale(locale.icuName().c_str());
        auto* symbols = new icu::DecimalFormatSymbols(icuLocale, status);
        icu::DecimalFormat format(icu::UnicodeString::fromUTF8(pattern), symbols, status);
        const icu::number::LocalizedNumberFormatter* formatter = format.toNumberFormatter(status);
        if (U_FAILURE(status) || formatter == nullptr) {
            throw std::runtime_error(std::string("ICU refused ") + pattern + " for " + locale.id());
        }
        formatter_ = *formatter;
    }

    std::string format(double value) const
    {
        UErrorCode status = U_ZERO_ERROR;
        std::string text;
        formatter_.formatDouble(value, status).toString(status).toUTF8String(text);
        return U_SUCCESS(status) ? text : std::string("error ") + u_errorName(status);
    }

private:
    icu::number::LocalizedNumberFormatter formatter_;
};

std::vector<std::string> decimalNumberingSystems()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> names(icu::NumberingSystem::getAvailableNames(status));
    std::vector<std::string> decimal;
    while (const char* name = names->next(nullptr, status)) {
        std::unique_ptr<icu::NumberingSystem> system(
            icu::NumberingSystem::createInstanceByName(name, status));
        if (U_SUCCESS(status) && system->getRadix() == 10 && !system->isAlgorithmic()) {
            decimal.push_back(name);
        }
    }
    return decimal;
}

// Every locale ICU has, in Latin digits (the readout's default).
const std::vector<const Locale*>& everyLocale()
{
    static const std::vector<const Locale*> locales = [] {
        std::vector<const Locale*> all;
        int32_t count = 0;
        const icu::Locale* available = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) {
            const Locale& locale = Locale::named(available[i].getName());
            if (!locale.isRoot()) {
                all.push_back(&locale);
            }
        }
        return all;
    }();
    return locales;
}

// Every locale in its own digits where it has others, and in one more numbering system (each in
// turn), where it may lack symbols of its own for it.
std::vector<const Locale*> everyLocaleInOtherDigits()
{
    std::vector<std::string> systems = decimalNumberingSystems();
    std::vector<const Locale*> all;
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) {
        std::string name = available[i].getName();
        std::vector<std::string> ids = {name +
                                        "@numbers=" + systems[static_cast<std::size_t>(i) % systems.size()]};
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberingSystem> own(icu::NumberingSystem::createInstance(available[i], status));
        if (U_SUCCESS(status) && std::string(own->getName()) != "latn") {
            ids.push_back(name + "@numbers=" + own->getName());
        }
        for (const std::string& id : ids) {
            const Locale& locale = Locale::named(id);
            if (!locale.isRoot() && locale.icuName().find("numbers=latn") == std::string::npos) {
                all.push_back(&locale);
            }
        }
    }
    return all;
}

// Values of every kind that formatting treats differently, from a fixed seed.
class Values
{
public:
    explicit Values(std::uint64_t seed) : random_(seed) {}

    double next()
    {
        double value = 0;
        switch (kind_++ % 8) {
        case 0: // a slider between 0 and 1
            value = unit();
            break;
        case 1: // everyday magnitudes
            value = unit() * std::pow(10.0, between(-3, 9));
            break;
        case 2: // ties in the shortest form: ...5 just after 1 to 6 fraction digits (1.015)
        {
            int digits = between(1, 6);
            value = (static_cast<double>(random_() % 100000000) * 10 + 5) / std::pow(10.0, digits + 1);
            break;
        }
        case 3: // ties that are exact in binary (0.125)
            value = static_cast<double>(random_() % 1000000) / std::pow(2.0, between(1, 12));
            break;
        case 4: // large, up to the largest double
            value = (1 + unit() * 9) * std::pow(10.0, between(10, 307));
            break;
        case 5: // tiny, down to the subnormals
            value = (1 + unit() * 9) * std::pow(10.0, between(-323, -3));
            break;
        case 6: // any finite double
            do {
                value = std::bit_cast<double>(random_());
            } while (!std::isfinite(value));
            break;
        default: // next to a tie, on either side
            value = (static_cast<double>(random_() % 100000) * 10 + 5) / 1000;
            value = std::nextafter(value, random_() % 2 == 0 ? 0.0 : 1e300);
            break;
        }
        return random_() % 2 == 0 ? value : -value;
    }

private:
    double unit() { return static_cast<double>(random_() >> 11) * 0x1p-53; }
    int between(int low, int high)
    {
        return low + static_cast<int>(random_() % static_cast<unsigned>(high - low + 1));
    }

    std::mt19937_64 random_;
    unsigned kind_ = 0;
};

const double specialValues[] = {0.0,
                                -0.0,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                9007199254740993.0,
                                0.005,
                                0.015,
                                1.015,
                                0.125,
                                0.995,
                                999.995,
                                999999.5,
                                -0.001};

// Compares `count` values (and the special ones) for each pattern in each locale, and keeps the
// first differences to report.
class Agreement
{
public:
    // Whether the formatter is to take its own path rather than ICU's.
    void compare(const char* pattern, const Locale& locale, std::size_t count, std::uint64_t seed,
                 bool plain = true)
    {
        const NumberFormatter& formatter = NumberFormatter::cached(pattern, locale);
        if (formatter.isPlain() != plain) {
            ADD_FAILURE() << pattern << " in " << locale.id() << (plain ? " is not" : " is")
                          << " formatted without ICU";
            return;
        }
        IcuReference icu(pattern, locale);
        Values values(seed);
        for (double value : specialValues) {
            check(formatter, icu, value);
        }
        for (std::size_t i = 0; i < count; ++i) {
            check(formatter, icu, values.next());
        }
    }

    void expectNoDifference(std::size_t atLeast) const
    {
        EXPECT_GE(compared_, atLeast);
        EXPECT_EQ(differences_, 0u) << differences_ << " of " << compared_ << " values differ, first:\n"
                                    << firstDifferences_.str();
    }

private:
    void check(const NumberFormatter& formatter, const IcuReference& icu, double value)
    {
        ++compared_;
        std::string ours = formatter.format(value);
        std::string theirs = icu.format(value);
        if (ours != theirs && ++differences_ <= 10) {
            firstDifferences_ << "  " << formatter.locale().id() << " \"" << formatter.pattern() << "\" "
                              << std::hexfloat << value << std::defaultfloat << std::setprecision(17) << " ("
                              << value << "): ICU \"" << theirs << "\", ours \"" << ours << "\"\n";
        }
    }

    std::size_t compared_ = 0;
    std::size_t differences_ = 0;
    std::ostringstream firstDifferences_;
};

// Every locale, a quarter in each case so that the cases run side by side: together over a
// million values for the readout's pattern and as many for the others.
constexpr std::size_t slices = 4;

class EveryLocale : public testing::TestWithParam<std::size_t>
{
protected:
    template <class Compare> void forEachLocaleOfTheSlice(Compare compare)
    {
        const auto& all = everyLocale();
        for (std::size_t i = GetParam(); i < all.size(); i += slices) {
            compare(*all[i], static_cast<std::uint64_t>(i));
        }
    }
};

TEST_P(EveryLocale, TheReadoutPatternAgreesWithIcu)
{
    Agreement agreement;
    forEachLocaleOfTheSlice([&](const Locale& locale, std::uint64_t index) {
        agreement.compare("#,##0.00", locale, 1300, index);
    });
    agreement.expectNoDifference(1000000 / slices);
}

TEST_P(EveryLocale, OtherPlainPatternsAgreeWithIcu)
{
    Agreement agreement;
    forEachLocaleOfTheSlice([&](const Locale& locale, std::uint64_t index) {
        std::uint64_t seed = 100000 + index * std::size(plainPatterns);
        for (const char* pattern : plainPatterns) {
            agreement.compare(pattern, locale, 100, seed++);
        }
    });
    agreement.expectNoDifference(1000000 / slices);
}

INSTANTIATE_TEST_SUITE_P(PlainFormatAgreesWithIcu, EveryLocale, testing::Range<std::size_t>(0, slices));

// Digits other than Latin go through ICU, with its text.
TEST(PlainFormatAgreesWithIcu, OtherDigitsStayWithIcu)
{
    Agreement agreement;
    std::uint64_t seed = 200000;
    for (const Locale* locale : everyLocaleInOtherDigits()) {
        agreement.compare("#,##0.00", *locale, 20, seed++, false);
    }
    agreement.expectNoDifference(20000);
}

// Every tie of the readout's precision from 0 to 1000, and its neighbours, in three locales.
TEST(PlainFormatAgreesWithIcu, EveryTieOfTheReadout)
{
    Agreement agreement;
    for (const char* id : {"en_US", "de_DE", "ar_EG"}) {
        const Locale& locale = Locale::named(id);
        const NumberFormatter& formatter = NumberFormatter::cached("#,##0.00", locale);
        IcuReference icu("#,##0.00", locale);
        ASSERT_TRUE(formatter.isPlain());
        for (int thousandths = 5; thousandths < 1000000; thousandths += 10) {
            double tie = thousandths / 1000.0;
            for (double value : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e9), -tie}) {
                if (formatter.format(value) != icu.format(value)) {
                    ADD_FAILURE() << id << " " << std::hexfloat << value << ": ICU \"" << icu.format(value)
                                  << "\", ours \"" << formatter.format(value) << "\"";
                    return;
                }
            }
        }
    }
}

// Patterns the own path does not cover go on through ICU, with ICU's text.
TEST(PlainFormatAgreesWithIcu, OtherPatternsStayWithIcu)
{
    const Locale& de = Locale::named("de_DE");
    struct Case
    {
        const char* pattern;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"0.00%", 0.125, "12,50%"}, {"0.###E0", 12345, "1,234E4"}, {"#,##0.00 'kg'", 1234.5, "1.234,50 kg"},
        {"@@@", 1234.5, "1230"},    {"#,##0.05", 1.03, "1,05"},    {"#,##0.00;(#,##0.00)", -1.5, "(1,50)"},
    };
    for (const Case& c : cases) {
        const NumberFormatter& formatter = NumberFormatter::cached(c.pattern, de);
        EXPECT_FALSE(formatter.isPlain()) << c.pattern;
        EXPECT_EQ(formatter.format(c.value), c.expected) << c.pattern;
        EXPECT_EQ(formatter.format(c.value), IcuReference(c.pattern, de).format(c.value)) << c.pattern;
    }
}

} // namespace
