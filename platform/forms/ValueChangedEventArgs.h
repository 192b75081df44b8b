/*
 * Carries a number before and after a change; Slider::SetValue raises it with the value already
 * clamped to the range.
 */
#pragma once

#include "forms/EventArgs.h"

namespace Forms {

class ValueChangedEventArgs : public EventArgs
{
public:
    ValueChangedEventArgs(double oldValue, double newValue) : oldValue_(oldValue), newValue_(newValue) {}

    double OldValue() const { return oldValue_; }
    double NewValue() const { return newValue_; }

private:
    double oldValue_;
    double newValue_;
};

} // namespace Forms
