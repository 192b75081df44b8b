/*
 * Checks how strings become numbers, booleans, orientations and thicknesses, and how a double
 * becomes text again. The converter is called through static functions, so the process-wide
 * numeric locale is the one piece of state changed here.
 */
#include "forms/ValueConverter.h"
#include "core/InvalidOperationError.h"

#include <clocale>
#include <gtest/gtest.h>

namespace FormsTests {
namespace {

using Forms::ValueConverter;

TEST(ValueConverter, ReadsNumbersInTheCLocaleWhateverTheCurrentOne)
{
    // A comma-decimal locale when the machine has one; the result must not depend on it.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(ValueConverter::ToDouble("1.5"), 1.5);
    EXPECT_EQ(ValueConverter::ToDouble(" -2e1 "), -20);
    EXPECT_EQ(ValueConverter::ToDouble("+3"), 3);
    // With a comma-decimal locale in force, "1,5" would pass if the reader followed it. 1e999 is
    // well formed but beyond the range of a double.
    for (const char* bad : {"1,5", "", "one", "1.5x", "inf", "nan", "1e999"}) {
        EXPECT_THROW(ValueConverter::ToDouble(bad), Platform::InvalidOperationError) << bad;
    }
    EXPECT_EQ(ValueConverter::Format(0.1), "0.1");
    EXPECT_EQ(ValueConverter::Format(-2.5), "-2.5");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(ValueConverter, ReadsBooleansAndOrientations)
{
    EXPECT_TRUE(ValueConverter::ToBool("True"));
    EXPECT_FALSE(ValueConverter::ToBool("false"));
    EXPECT_THROW(ValueConverter::ToBool("1"), Platform::InvalidOperationError);
    EXPECT_EQ(ValueConverter::ToOrientation("Horizontal"), Forms::StackOrientation::Horizontal);
    EXPECT_THROW(ValueConverter::ToOrientation("horizontal"), Platform::InvalidOperationError);
}

TEST(ValueConverter, ReadsThicknessesOfOneTwoOrFourParts)
{
    EXPECT_EQ(ValueConverter::ToThickness("8"), (Forms::Thickness{8, 8, 8, 8}));
    // Two parts repeat in turn: 8 fills the first and third fields, 4 the second and fourth.
    EXPECT_EQ(ValueConverter::ToThickness("8, 4"), (Forms::Thickness{8, 4, 8, 4}));
    EXPECT_EQ(ValueConverter::ToThickness("1,2,3,4.5"), (Forms::Thickness{1, 2, 3, 4.5}));
    for (const char* bad : {"", "1,2,3", "1,,2", "1,2,3,4,5", "a"}) {
        EXPECT_THROW(ValueConverter::ToThickness(bad), Platform::InvalidOperationError) << bad;
    }
}

} // namespace
} // namespace FormsTests
