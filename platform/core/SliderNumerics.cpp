/*
 * Finds a readable or exact number near a computed one by trial: one search lengthens a decimal
 * until it fits a range, the other moves outwards through neighbouring doubles, calling the given
 * function at each.
 */
#include "core/SliderNumerics.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Platform {

double SliderNumerics::roundestIn(double value, double low, double high)
{
    char digits[64];
    // For 0.4987 in [0.49, 0.51] the first pass already gives 0.5 and returns it.
    for (int precision = 1; precision < 17; ++precision) {
        auto end =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, precision).ptr;
        double rounded = value;
        std::from_chars(digits, end, rounded);
        if (rounded >= low && rounded <= high) {
            return rounded;
        }
    }
    return value;
}

double SliderNumerics::nearestPoint(double estimate, int steps, double target,
                                    const std::function<double(double)>& valueAt)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    double best = estimate;
    double bestError = std::abs(valueAt(estimate) - target);
    double below = estimate;
    double above = estimate;
    for (int step = 0; step <= steps && bestError != 0; ++step) {
        for (double x : {above, below}) {
            const double error = std::abs(valueAt(x) - target);
            // Strictly less, so a tie keeps the earlier point, and above beats below at the same
            // distance; step 0 only tests the estimate again.
            if (error < bestError) {
                best = x;
                bestError = error;
            }
        }
        below = std::nextafter(below, -infinity);
        above = std::nextafter(above, infinity);
    }
    return best;
}

} // namespace Platform
