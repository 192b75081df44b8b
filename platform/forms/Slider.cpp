#include "forms/Slider.h"

#include "core/InvalidOperationError.h"
#include "forms/ValueConverter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Forms {

void Slider::SetRange(double minimum, double maximum)
{
    if (!(minimum <= maximum)) {
        throw Platform::InvalidOperationError("Slider: the minimum " + ValueConverter::Format(minimum) +
                                              " is above the maximum " + ValueConverter::Format(maximum));
    }
    if (minimum != minimum_) {
        minimum_ = minimum;
        OnPropertyChanged("Minimum");
    }
    if (maximum != maximum_) {
        maximum_ = maximum;
        OnPropertyChanged("Maximum");
    }
    SetValue(value_);
}

void Slider::SetValue(double value)
{
    if (std::isnan(value)) {
        throw Platform::InvalidOperationError("Slider: the value is not a number");
    }
    double clamped = std::clamp(value, minimum_, maximum_);
    if (clamped == value_) {
        return;
    }
    double old = std::exchange(value_, clamped);
    OnPropertyChanged("Value");
    ValueChanged.Raise(this, ValueChangedEventArgs(old, clamped));
}

} // namespace Forms
