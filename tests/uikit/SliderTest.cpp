/*
 * Checks a slider's value and its ValueChanged events when it is set from code, touched or turned
 * with the wheel. The fixture builds a slider on the page and counts its events; tests then drive
 * it through the simulated person or the scene and compare both value and count. Most comparisons
 * are exact, so rounding in the mapping between points and values makes them fail.
 */
#include "SceneFixture.h"

#include "uikit/UISlider.h"

#include <cmath>
#include <limits>
#include <random>

using UIKit::UIControlEvent;
using UIKit::UISlider;

namespace {

class SliderTest : public SceneFixture
{
protected:
    UISlider& makeSlider(Device::Rect frame, double minimum, double maximum)
    {
        UISlider& slider = add<UISlider>(frame);
        slider.setMinimumValue(minimum);
        slider.setMaximumValue(maximum);
        slider.setValue(minimum);
        // Added after the range and starting value are set, so nothing done during setup can reach
        // the counter.
        slider.addAction(UIControlEvent::ValueChanged, [this](auto&) { ++valueChanges; });
        return slider;
    }

    int valueChanges = 0;
};

TEST_F(SliderTest, SetValueClampsIntoTheRangeAndSendsNothing)
{
    UISlider& slider = makeSlider({{20, 100}, {335, 34}}, -2, 3);
    struct
    {
        // NaN is expected to become the minimum. The -0.0 case passes with either sign of zero,
        // since the two compare equal.
        double set;
        double expected;
    } cases[] = {{0.5, 0.5}, {-2, -2}, {3, 3}, {-10, -2}, {1e300, 3}, {-0.0, 0}, {std::nan(""), -2}};
    for (auto c : cases) {
        slider.setValue(c.set);
        EXPECT_EQ(slider.value(), c.expected) << "set " << c.set;
    }
    EXPECT_EQ(valueChanges, 0);

    slider.setValue(2.5);
    // Narrowing the range drags the value along: 2.5 drops to the new maximum 1. A minimum of 4
    // then lies above that maximum, so it pushes the maximum up to 4, and the value follows.
    slider.setMaximumValue(1);
    EXPECT_EQ(slider.value(), 1);
    slider.setMinimumValue(4);
    EXPECT_EQ(slider.minimumValue(), 4);
    EXPECT_EQ(slider.maximumValue(), 4);
    EXPECT_EQ(slider.value(), 4);
    EXPECT_EQ(valueChanges, 0);
}

struct Range
{
    Device::Rect frame;
    double minimum;
    double maximum;
    std::vector<double> values;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Range.
void PrintTo(const Range& r, std::ostream* os)
{
    *os << r.minimum << ".." << r.maximum << " over " << r.frame.size.width << " points";
}

class SliderExactness : public SliderTest, public ::testing::WithParamInterface<Range>
{
};

// Exact: the ends, anything clamped to them, and values of up to 15 significant digits (what a
// script writes); 1/3 too in the unit range.
TEST_P(SliderExactness, ATouchAtPointForValueGivesExactlyThatValue)
{
    const Range& range = GetParam();
    UISlider& slider = makeSlider(range.frame, range.minimum, range.maximum);
    const double start = (range.minimum + range.maximum) / 2;
    std::vector<double> values = range.values;
    // Adds cases that depend on the range: both ends, one beyond each end, the midpoint and two
    // extremes. For 0.25 to 0.75, the maximum plus 1 is 1.75 and must land on 0.75.
    values.insert(values.end(),
                  {range.minimum, range.maximum, range.minimum - 1, range.maximum + 1, start,
                   -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max()});
    for (double value : values) {
        double expected = std::clamp(value, range.minimum, range.maximum);
        // Every case starts from the midpoint, so the event expected below does not depend on the
        // case before it.
        slider.setValue(start);
        int before = valueChanges;
        person.slide(slider, value);
        EXPECT_EQ(slider.value(), expected) << "sliding to " << value;
        // A slide to a new value sends exactly one event, and a slide to the midpoint, where the
        // thumb already is, sends none.
        EXPECT_EQ(valueChanges - before, expected == start ? 0 : 1) << "sliding to " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SliderExactness,
    ::testing::Values(
        Range{{{20, 100}, {335, 34}}, 0, 1, {0.1, 1.0 / 3, 0.7, 0.9, 0.99, 0.001, 0.123456789, 0.95, 1e-9}},
        Range{{{0, 0}, {375, 34}}, 0, 1, {0.1, 1.0 / 3, 0.25, 0.999999, 0.000123}},
        Range{{{13.7, 401.3}, {211.9, 40}}, -5, 7.5, {-4.9, -0.8333, 0, 2.5, 7.4, 7.49, 3.14159265358979}},
        Range{{{40, 200}, {300, 34}}, 0, 100, {33.3, 99.99, 0.5, 12.345678, 66.666666666667}},
        Range{{{40, 200}, {300, 34}}, 0.25, 0.75, {0.3, 0.333333, 0.7499, 0.5000001}}));

TEST_F(SliderTest, ShortDecimalsAreExactAcrossTheWholeRange)
{
    UISlider& slider = makeSlider({{20, 100}, {335, 34}}, 0, 1);
    for (int thousandth = 0; thousandth <= 1000; ++thousandth) {
        // Dividing gives the double nearest to each decimal; adding 0.001 repeatedly would build
        // up rounding error and spoil the exact comparison.
        double value = thousandth / 1000.0;
        person.slide(slider, value);
        ASSERT_EQ(slider.value(), value) << value;
    }
}

TEST_F(SliderTest, ATouchThatLeavesTheValueEqualSendsNoEvent)
{
    UISlider& slider = makeSlider({{20, 100}, {335, 34}}, 0, 1);
    slider.setValue(0.25);
    person.slide(slider, 0.25);
    person.tap(slider.pointForValue(0.25));
    // The first event of this test: the slide and the tap at 0.25 changed nothing. -3 is clamped
    // to 0, so the slide to 0 that follows adds no event either.
    person.slide(slider, -3); // to the minimum
    EXPECT_EQ(slider.value(), 0);
    EXPECT_EQ(valueChanges, 1);
    person.slide(slider, 0);
    EXPECT_EQ(valueChanges, 1);
}

TEST_F(SliderTest, TouchingTheTrackMovesTheThumbThere)
{
    UISlider& slider = makeSlider({{20, 100}, {335, 34}}, 0, 1);
    Device::Rect screen = slider.frameOnScreen();
    // The thumb's centre travels from half a diameter inside the left edge to half a diameter
    // inside the right, so the usable track is one diameter shorter than the frame.
    double trackStart = screen.minX() + UISlider::thumbDiameter / 2;
    double trackWidth = screen.size.width - UISlider::thumbDiameter;
    person.tap({trackStart + trackWidth / 4, screen.center().y});
    EXPECT_NEAR(slider.value(), 0.25, 1e-12);
    scene.touchBegan({trackStart + trackWidth / 4, screen.center().y});
    scene.touchMoved({trackStart + trackWidth * 0.8, screen.center().y});
    EXPECT_NEAR(slider.value(), 0.8, 1e-12);
    scene.touchMoved({screen.maxX() + 100, screen.minY() - 100}); // dragging beyond the end
    scene.touchEnded({screen.maxX() + 100, screen.minY() - 100});
    EXPECT_EQ(slider.value(), 1);
    // The three changes are the tap to 0.25, the move to 0.8 and the move to 1. Touching down
    // again at 0.25 and lifting at the end leave the value as it was.
    EXPECT_EQ(valueChanges, 3);
}

// How close arbitrary doubles get: not every double has a point (there are more values than
// points), so the point found gives the nearest value a touch can give.
TEST_F(SliderTest, ArbitraryValuesLandWithinATouchsResolution)
{
    UISlider& slider = makeSlider({{20, 100}, {335, 34}}, 0, 1);
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> uniform(0, 1);
    // Starts with awkward doubles: the largest below 1, the smallest above 0, and 0.1 + 0.2, which
    // is slightly more than 0.3.
    std::vector<double> values{std::nextafter(1.0, 0.0), std::nextafter(0.0, 1.0), 0.1 + 0.2};
    for (int i = 0; i < 200; ++i) {
        values.push_back(uniform(random));
    }
    for (double value : values) {
        person.slide(slider, value);
        EXPECT_NEAR(slider.value(), value, 1e-15) << value;
    }
}

} // namespace

namespace {

TEST_F(SliderTest, EachWheelNotchStepsATenthOfTheRangeAsAValueChange)
{
    // With a range of 0 to 2, one notch is worth 0.2.
    UISlider& slider = makeSlider({{20, 100}, {335, 34}}, 0, 2);
    UIKit::UIView& plain = add<UIKit::UIView>({{20, 200}, {335, 34}});
    const Device::Point over = slider.frameOnScreen().center();
    scene.wheelTurned(over, 1);
    EXPECT_EQ(slider.value(), 0.2);
    scene.wheelTurned(over, 3);
    EXPECT_EQ(slider.value(), 0.8);
    scene.wheelTurned(over, -1);
    // Compared exactly: plain subtraction of 0.2 from 0.8 in doubles gives 0.6000000000000001,
    // which would fail here.
    EXPECT_EQ(slider.value(), 0.6);
    // One event for each turn, not for each notch: the turn of three notches counts once.
    EXPECT_EQ(valueChanges, 3);
    // Past the end it stops there; more of it changes nothing.
    scene.wheelTurned(over, -20);
    EXPECT_EQ(slider.value(), 0);
    scene.wheelTurned(over, -1);
    // The turn by -20 was the fourth change; the further notch at the minimum adds none.
    EXPECT_EQ(valueChanges, 4);
    // Over another view, the slider stays; a wheel never takes the focus.
    scene.wheelTurned(plain.frameOnScreen().center(), 1);
    EXPECT_EQ(slider.value(), 0);
    EXPECT_FALSE(slider.isFocused());
}

} // namespace
