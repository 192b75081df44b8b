#pragma once

#include "forms/ValueChangedEventArgs.h"
#include "forms/VisualElement.h"

namespace Forms {

// A value picked in [Minimum, Maximum]; the value is always kept inside the range.
class Slider : public VisualElement
{
public:
    static const Property<Slider, double> MinimumProperty;
    static const Property<Slider, double> MaximumProperty;
    static const Property<Slider, double> ValueProperty;
    static const PropertyList& PropertyDescriptors();

    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    double Value() const { return value_; }

    // Each refuses (invalid-operation error) a minimum above the maximum; the value is clamped
    // into the new range.
    void SetMinimum(double minimum) { SetRange(minimum, maximum_); }
    void SetMaximum(double maximum) { SetRange(minimum_, maximum); }
    void SetRange(double minimum, double maximum);
    // Clamped into the range; ValueChanged is raised only when the value really changes.
    void SetValue(double value);

    Event<ValueChangedEventArgs> ValueChanged;

private:
    double minimum_ = MinimumProperty.Default();
    double maximum_ = MaximumProperty.Default();
    double value_ = ValueProperty.Default();
};

} // namespace Forms
