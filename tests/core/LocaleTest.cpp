/*
 * Checks how a locale is chosen from an explicit id or the environment, and what becomes of ids
 * ICU does not know. The fixture saves the three locale variables, lets a test overwrite them, and
 * puts them back before the current locale is reset. Number formatting serves as the visible proof
 * of which locale is in force, since the decimal separator differs between them. The tests outside
 * the fixture leave the environment alone and capture stderr to check the warnings.
 */
#include "core/Locale.h"
#include "core/NumberFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using Platform::Locale;

namespace {

// Sets the locale variables for one case and restores the test's environment afterwards.
class LocaleEnvironment : public testing::Test
{
protected:
    // TearDown pairs these with saved_ by index, so both must keep the same order.
    static constexpr const char* variables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

    void SetUp() override
    {
        for (const char* name : variables) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from an empty one, so that it is unset again
            // afterwards. The value is copied because a later setenv may invalidate the pointer
            // from getenv.
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }

    void TearDown() override
    {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            set(variables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
        // Comes after the variables are restored, because an empty id takes the locale from the
        // environment.
        Locale::setCurrent("");
    }

    // A null value removes the variable, while "" leaves it set but empty.
    static void set(const char* name, const char* value)
    {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    static void setAll(const char* lcAll, const char* lcNumeric, const char* lang)
    {
        set("LC_ALL", lcAll);
        set("LC_NUMERIC", lcNumeric);
        set("LANG", lang);
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

} // namespace

// An empty variable is passed over like an unset one, but "C" counts as a choice. With LC_ALL
// empty and LC_NUMERIC "ar_EG@latin" the result is ar_EG, the modifier dropped; with LC_ALL "C"
// and LANG "de_DE.UTF-8" it is en_US_POSIX and LANG is not consulted.
TEST_F(LocaleEnvironment, ResolvesTheExplicitIdElseTheFirstNonEmptyVariable)
{
    struct Case
    {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        const char* explicitId;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "", "en_US_POSIX"},
        {nullptr, nullptr, "de_DE.UTF-8", "", "de_DE"},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "", "fr_FR"},
        {"de_CH.UTF-8@euro", "fr_FR.UTF-8", "en_US.UTF-8", "", "de_CH"},
        {"", "", "hi_IN.UTF-8", "", "hi_IN"},
        {"", "ar_EG@latin", "", "", "ar_EG"},
        {nullptr, nullptr, "de_DE@euro", "", "de_DE"},
        {"C", nullptr, "de_DE.UTF-8", "", "en_US_POSIX"},
        {nullptr, "POSIX", "de_DE.UTF-8", "", "en_US_POSIX"},
        {nullptr, nullptr, "C.UTF-8", "", "en_US_POSIX"},
        {"", "", "", "", "en_US_POSIX"},
        {"de_DE.UTF-8", "fr_FR.UTF-8", "hi_IN.UTF-8", "ar_EG", "ar_EG"},
        {nullptr, nullptr, nullptr, "fr_FR", "fr_FR"},
        // An explicit id is normalised as the variables are.
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
        {nullptr, nullptr, nullptr, "C", "en_US_POSIX"},
        // ICU's keyword for the numbering system is kept, other modifiers go.
        {nullptr, nullptr, nullptr, "ar_EG.UTF-8@numbers=arab", "ar_EG@numbers=arab"},
        {nullptr, nullptr, "th_TH@numbers=thai", "", "th_TH@numbers=thai"},
        {nullptr, nullptr, nullptr, "hi_IN@currency=INR;numbers=deva", "hi_IN@numbers=deva"},
        {nullptr, nullptr, "sr_RS@latin", "", "sr_RS"},
        {nullptr, nullptr, nullptr, "ar_EG@numbers=", "ar_EG"},
    };
    for (const Case& c : cases) {
        setAll(c.lcAll, c.lcNumeric, c.lang);
        EXPECT_EQ(Locale::resolveId(c.explicitId), c.expected)
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
            << " LC_NUMERIC=" << (c.lcNumeric ? c.lcNumeric : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)") << " explicit=" << c.explicitId;
    }
}

// LC_NUMERIC and LANG differ on purpose: the comma in "0,50" can only come from de_DE, as en_US
// would write "0.50".
TEST_F(LocaleEnvironment, TheCurrentLocaleFollowsLcNumericWhereIcusDefaultWouldNot)
{
    setAll(nullptr, "de_DE.UTF-8", "en_US.UTF-8");
    Locale::setCurrent("");
    EXPECT_EQ(Locale::current().id(), "de_DE");
    EXPECT_EQ(Platform::NumberFormatter::format(0.5, "0.00"), "0,50");

    Locale::setCurrent("fr_FR");
    EXPECT_EQ(Locale::current().id(), "fr_FR") << "an explicit id wins over the environment";

    Locale::setCurrent("");
    EXPECT_EQ(Locale::current().id(), "de_DE") << "an empty id goes back to the environment";
}

TEST(Locale, AnIdIcuDoesNotKnowFallsBackToTheRootLocaleWithOneWarning)
{
    testing::internal::CaptureStderr();
    const Locale& unknown = Locale::named("xx_YY");
    const Locale& again = Locale::named("xx_YY");
    Locale::setCurrent("xx_YY");
    const Locale& current = Locale::current();
    // Read before the reset below, so the log holds only what the lookups of xx_YY wrote.
    std::string log = testing::internal::GetCapturedStderr();
    Locale::setCurrent("");

    EXPECT_TRUE(unknown.isRoot());
    EXPECT_EQ(unknown.id(), "root");
    EXPECT_EQ(&again, &unknown);
    EXPECT_EQ(&current, &unknown);
    // Compares the whole output, so a second warning from the repeated lookup or from setCurrent
    // would fail here.
    EXPECT_EQ(log, "unknown locale \"xx_YY\": using the root locale\n");
    // Everything runs on, with the root locale's conventions.
    EXPECT_EQ(Platform::NumberFormatter::cached("#,##0.00", unknown).format(-1234.5), "-1,234.50");
}

TEST(Locale, KnownIdsNeedNoWarning)
{
    struct Case
    {
        const char* id;
        const char* expectedId;
    };
    const Case cases[] = {
        {"de_DE", "de_DE"},
        {"en_US_POSIX", "en_US_POSIX"},
        {"de-AT", "de_AT"},
        // A known language in a region without data of its own: the language's conventions.
        {"de_XX", "de_XX"},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        const Locale& locale = Locale::named(c.id);
        EXPECT_EQ(locale.id(), c.expectedId) << c.id;
        EXPECT_FALSE(locale.isRoot()) << c.id;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The comma shows that German conventions apply to de_XX, since the root locale writes a
    // point.
    EXPECT_EQ(Platform::NumberFormatter::cached("0.00", Locale::named("de_XX")).format(0.5), "0,50");
}
