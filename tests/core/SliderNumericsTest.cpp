#include "core/SliderNumerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Platform::SliderNumerics;

namespace {

double stepsFrom(double x, int steps)
{
    const double towards =
        steps < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    for (int i = 0; i < std::abs(steps); ++i) {
        x = std::nextafter(x, towards);
    }
    return x;
}

} // namespace

TEST(SliderNumerics, TheRoundestValueInASliverIsTheOneWithFewestDigits)
{
    struct Case
    {
        double value, low, high, roundest;
    };
    const Case cases[] = {
        {0.5000000001, 0.49, 0.51, 0.5},
        {0.30000000000000004, 0.2999, 0.3001, 0.3},
        // Rounded from the value: 1234.5678 to five digits is 1234.6, the first inside.
        {1234.5678, 1234.5, 1234.6, 1234.6},
        {-0.25000001, -0.26, -0.24, -0.25},
        // A sliver of one value is that value; none shorter inside gives the value back.
        {0.7, 0.7, 0.7, 0.7},
        {1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3},
        {0.123456789, 0.1234567889, 0.1234567891, 0.123456789},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SliderNumerics::roundestIn(c.value, c.low, c.high), c.roundest) << c.value;
    }
}

TEST(SliderNumerics, ThePointForAValueIsSearchedAmongTheDoublesAroundTheEstimate)
{
    struct Case
    {
        const char* what;
        double estimate;
        double target;
        double found;
    };
    // A track that gives each x as its value: the point for a value is the value, when in reach.
    const auto identity = [](double x) { return x; };
    const double target = 187.3;
    const Case cases[] = {
        {"exact estimate", target, target, target},
        {"a few doubles above", stepsFrom(target, 5), target, target},
        {"a few doubles below", stepsFrom(target, -7), target, target},
        {"at the edge of reach", stepsFrom(target, 64), target, target},
        {"out of reach: the nearest reached", stepsFrom(target, 100), target, stepsFrom(target, 36)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SliderNumerics::nearestPoint(c.estimate, 64, c.target, identity), c.found) << c.what;
    }
    // Where two are as near, the one nearer the estimate: on a track of steps of 1, either side of
    // 10 gives 10 and the estimate itself is kept.
    const auto stepped = [](double x) { return std::floor(x); };
    EXPECT_EQ(SliderNumerics::nearestPoint(10.5, 64, 10, stepped), 10.5);
}
