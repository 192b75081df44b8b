#pragma once

#include <functional>

namespace Platform {

// The numbers behind a slider, apart from any view: a point on its track stands for a sliver of
// values, of which the roundest is meant; and the point for a value is searched for among the
// doubles around an estimate, so that a touch there gives exactly that value.
class SliderNumerics
{
public:
    // The shortest decimal in [low, high] (the fewest significant digits, rounded from value), or
    // value itself when there is none shorter.
    static double roundestIn(double value, double low, double high);
    // The x among the doubles at most steps away from estimate whose valueAt is nearest target,
    // the estimate when none is nearer, the one nearer the estimate between two as near.
    static double nearestPoint(double estimate, int steps, double target,
                               const std::function<double(double)>& valueAt);
};

} // namespace Platform
