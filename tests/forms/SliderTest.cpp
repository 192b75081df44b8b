/*
 * Checks how a slider keeps its value inside its range and what it reports. SetValue and the range
 * setters share one clamp rule, and ValueChanged is raised only if the stored value really moves.
 * Observed records those events for most cases, while the last case watches PropertyChanged
 * instead. Bad ranges and NaN are refused with nothing changed.
 */
#include "forms/Slider.h"
#include "core/InvalidOperationError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace FormsTests {
namespace {

struct Recorded
{
    double oldValue;
    double newValue;
    // Compares doubles with ==, under which -0 equals +0, so the sign of a zero has to be checked
    // separately.
    bool operator==(const Recorded&) const = default;
};

struct Observed
{
    Observed()
    {
        // Set before subscribing, so that nothing from the setup lands in changes.
        slider.SetRange(-1, 1);
        // The handler captures this, so an Observed must stay where it was built.
        slider.ValueChanged.Subscribe(
            [this](Platform::Ptr<Platform::Object> sender, const Forms::ValueChangedEventArgs& e) {
                EXPECT_EQ(sender.get(), &slider);
                changes.push_back({e.OldValue(), e.NewValue()});
            });
    }

    Forms::Slider slider;
    std::vector<Recorded> changes;
};

TEST(Slider, ClampsTheValueIntoTheRange)
{
    struct Case
    {
        double set;
        double expected;
    };
    // Values inside the range and on its bounds are kept; 7 comes down to 1 and -3 comes up to -1.
    for (auto [set, expected] : {Case{0.25, 0.25}, Case{1, 1}, Case{7, 1}, Case{-1, -1}, Case{-3, -1}}) {
        Forms::Slider slider;
        slider.SetRange(-1, 1);
        slider.SetValue(set);
        EXPECT_EQ(slider.Value(), expected) << set;
    }
}

TEST(Slider, RaisesValueChangedOnlyWhenTheValueChanges)
{
    Observed observed;
    observed.slider.SetValue(0.5);
    observed.slider.SetValue(0.5);
    observed.slider.SetValue(5);
    observed.slider.SetValue(9); // clamped to the maximum it already has
    // The slider starts at 0. The repeated 0.5 adds nothing, 5 is clamped to 1 and recorded, and 9
    // is clamped to the same 1 and is silent.
    EXPECT_EQ(observed.changes, (std::vector<Recorded>{{0, 0.5}, {0.5, 1}}));
}

TEST(Slider, StoresANegativeZeroAsPositiveZero)
{
    struct Case
    {
        double minimum;
        double maximum;
        double from;
        double set;
    };
    // A -0 given, and a -0 bound that the clamp hands back, in ranges above and below zero.
    for (auto [minimum, maximum, from, set] :
         {Case{-1, 1, 0.5, -0.0}, Case{0, 1, 0.5, -0.0}, Case{-0.0, 1, 0.5, -3}, Case{-2, -0.0, -1, 5}}) {
        Observed observed;
        observed.slider.SetRange(minimum, maximum);
        observed.slider.SetValue(from);
        // Drops what reaching the starting value recorded, so exactly one change is expected from
        // the next call.
        observed.changes.clear();
        // In the third case -3 is clamped to the minimum of -0, and in the fourth 5 is clamped to
        // the maximum of -0; both must be stored as +0.
        observed.slider.SetValue(set);
        const std::string where =
            std::to_string(minimum) + ".." + std::to_string(maximum) + " " + std::to_string(set);
        EXPECT_EQ(observed.slider.Value(), 0) << where;
        EXPECT_FALSE(std::signbit(observed.slider.Value())) << where;
        ASSERT_EQ(observed.changes.size(), 1U) << where;
        EXPECT_EQ(observed.changes[0].oldValue, from) << where;
        EXPECT_FALSE(std::signbit(observed.changes[0].newValue)) << where;
        // From +0 a value below zero is a change again.
        if (minimum < 0) {
            // -0.0 < 0 is false, so only the ranges starting at -1 and -2 get here, and the last
            // change is from 0 to that minimum.
            observed.slider.SetValue(minimum);
            EXPECT_EQ(observed.changes.back(), (Recorded{0, minimum})) << where;
        }
    }
}

TEST(Slider, ANarrowerRangeMovesTheValueAndSaysSo)
{
    Observed observed;
    observed.slider.SetValue(0.75);
    // 0.75 lies above the new maximum, so the slider moves it to 0.5 and raises the same event as
    // SetValue.
    observed.slider.SetMaximum(0.5);
    EXPECT_EQ(observed.slider.Value(), 0.5);
    EXPECT_EQ(observed.changes.back(), (Recorded{0.75, 0.5}));
}

TEST(Slider, RefusesAMinimumAboveTheMaximum)
{
    Observed observed;
    EXPECT_THROW(observed.slider.SetMinimum(2), Platform::InvalidOperationError);
    EXPECT_THROW(observed.slider.SetMaximum(-2), Platform::InvalidOperationError);
    // NaN compares false with both bounds, so a clamp made of comparisons would not stop it; it
    // needs a refusal of its own.
    EXPECT_THROW(observed.slider.SetValue(std::nan("")), Platform::InvalidOperationError);
    EXPECT_EQ(observed.slider.Minimum(), -1);
    EXPECT_EQ(observed.slider.Maximum(), 1);
    EXPECT_TRUE(observed.changes.empty());
}

TEST(Slider, NotifiesPropertyChangesWithTheirDescriptors)
{
    Forms::Slider slider;
    std::vector<const Forms::PropertyDescriptor*> properties;
    std::vector<std::string> names;
    slider.PropertyChanged.Subscribe(
        [&](Platform::Ptr<Platform::Object>, const Forms::PropertyChangedEventArgs& e) {
            // Keeping the address is fine because the descriptors are static members of Slider,
            // and their identity is what gets compared below.
            properties.push_back(&e.Property());
            names.emplace_back(e.PropertyName());
        });
    // Only the maximum is reported, because the minimum is 0 already.
    slider.SetRange(0, 10);
    slider.SetValue(3);
    // Both bounds change, and then the value is clamped from 3 to 2. The value is reported last,
    // once the new range is known.
    slider.SetRange(-5, 2);
    const auto* minimum = &Forms::Slider::MinimumProperty;
    const auto* maximum = &Forms::Slider::MaximumProperty;
    const auto* value = &Forms::Slider::ValueProperty;
    EXPECT_EQ(properties,
              (std::vector<const Forms::PropertyDescriptor*>{maximum, value, minimum, maximum, value}));
    EXPECT_EQ(names, (std::vector<std::string>{"Maximum", "Value", "Minimum", "Maximum", "Value"}));
}

} // namespace
} // namespace FormsTests
