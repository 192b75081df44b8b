#include "forms/Slider.h"

#include "core/InvalidOperationError.h"
#include "forms/MarkupAttributes.h"
#include "forms/ValueConverter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Forms {

namespace {

// Markup may give the bounds in either order, so each is set together with the other one's value
// from the same element: an inverted range is refused whichever comes first.
void setMinimumFromMarkup(Slider& slider, double minimum, const MarkupAttributes& given)
{
    slider.SetRange(minimum, given.Value(Slider::MaximumProperty).value_or(slider.Maximum()));
}

void setMaximumFromMarkup(Slider& slider, double maximum, const MarkupAttributes& given)
{
    slider.SetRange(given.Value(Slider::MinimumProperty).value_or(slider.Minimum()), maximum);
}

} // namespace

constinit const Property<Slider, double> Slider::MinimumProperty{"Minimum", 0, ValueConverter::ToDouble,
                                                                 setMinimumFromMarkup};
constinit const Property<Slider, double> Slider::MaximumProperty{"Maximum", 1, ValueConverter::ToDouble,
                                                                 setMaximumFromMarkup};
constinit const Property<Slider, double> Slider::ValueProperty{"Value", 0, ValueConverter::ToDouble,
                                                               &Slider::SetValue};

const PropertyList& Slider::PropertyDescriptors()
{
    static const PropertyList list = WithProperties(VisualElement::PropertyDescriptors(),
                                                    {&MinimumProperty, &MaximumProperty, &ValueProperty});
    return list;
}

void Slider::SetRange(double minimum, double maximum)
{
    if (!(minimum <= maximum)) {
        throw Platform::InvalidOperationError("Slider: the range is inverted: Minimum " +
                                              ValueConverter::Format(minimum) + " is above Maximum " +
                                              ValueConverter::Format(maximum));
    }
    SetProperty(minimum_, minimum, MinimumProperty);
    SetProperty(maximum_, maximum, MaximumProperty);
    SetValue(value_);
}

void Slider::SetValue(double value)
{
    if (std::isnan(value)) {
        throw Platform::InvalidOperationError("Slider: the value is not a number");
    }
    // Zero is stored as +0 whatever its sign (std::clamp hands back a -0 argument or bound as it
    // is), so that the readout never says "-0.00" and the change that follows is seen as one.
    double clamped = std::clamp(value, minimum_, maximum_) + 0.0;
    if (clamped == value_) {
        return;
    }
    double old = std::exchange(value_, clamped);
    OnPropertyChanged(ValueProperty);
    ValueChanged.Raise(this, ValueChangedEventArgs(old, clamped));
}

} // namespace Forms
