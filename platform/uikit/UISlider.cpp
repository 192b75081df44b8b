#include "uikit/UISlider.h"

#include "core/NumberFormatter.h"
#include "core/SliderNumerics.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace UIKit {

namespace {
constexpr double thumbRadius = UISlider::thumbDiameter / 2;
constexpr double defaultHeight = 34;
constexpr double infinity = std::numeric_limits<double>::infinity();
// How far around the estimated point pointForValue looks, in steps of one double.
constexpr int searchSteps = 64;
// The step of increment and decrement, as a share of the range: Page_Up's and Page_Down's.
constexpr double accessibilityStep = 0.1;
constexpr const char* valuePattern = "#,##0.00";
} // namespace

UISlider::UISlider(Device::Rect frame) : UIControl(frame)
{
    setIsAccessibilityElement(true);
    setAccessibilityTraits(UIAccessibilityTraitAdjustable);
}

std::string UISlider::accessibilityValue() const
{
    std::string set = UIControl::accessibilityValue();
    return set.empty() ? Platform::NumberFormatter::format(value_, valuePattern) : set;
}

void UISlider::accessibilityIncrement()
{
    step(accessibilityStep);
}

void UISlider::accessibilityDecrement()
{
    step(-accessibilityStep);
}

void UISlider::setValue(double value)
{
    double clamped = std::isnan(value) ? minimum_ : std::clamp(value, minimum_, maximum_);
    if (clamped != value_) {
        value_ = clamped;
        setNeedsDisplay();
    }
}

void UISlider::setMinimumValue(double minimum)
{
    minimum_ = minimum;
    maximum_ = std::max(maximum_, minimum_);
    setValue(value_);
}

void UISlider::setMaximumValue(double maximum)
{
    maximum_ = maximum;
    minimum_ = std::min(minimum_, maximum_);
    setValue(value_);
}

void UISlider::setTintColor(Device::Color color)
{
    tintColor_ = color;
    setNeedsDisplay();
}

double UISlider::linearValueAt(double x) const
{
    double trackWidth = bounds().size.width - thumbDiameter;
    double fraction = trackWidth > 0 ? (x - thumbRadius) / trackWidth : 0;
    if (fraction <= 0) {
        return minimum_;
    }
    if (fraction >= 1) {
        return maximum_;
    }
    return std::clamp(minimum_ + fraction * (maximum_ - minimum_), minimum_, maximum_);
}

double UISlider::valueForLocation(Device::Point windowPoint) const
{
    double x = convertFromWindow(windowPoint).x;
    double value = linearValueAt(x);
    if (value == minimum_ || value == maximum_) {
        return value;
    }
    // Half way to what the neighbouring touch points give: the values this point stands for.
    auto neighbour = [&](double direction) {
        return linearValueAt(convertFromWindow({std::nextafter(windowPoint.x, direction), windowPoint.y}).x);
    };
    double below = neighbour(-infinity);
    double above = neighbour(infinity);
    return Platform::SliderNumerics::roundestIn(value, value - (value - below) / 2,
                                                value + (above - value) / 2);
}

Device::Point UISlider::pointForValue(double value) const
{
    double target = std::isnan(value) ? minimum_ : std::clamp(value, minimum_, maximum_);
    Device::Rect screen = frameOnScreen();
    double centreY = screen.center().y;
    double localX;
    if (target == minimum_) {
        localX = thumbRadius / 2;
    } else if (target == maximum_) {
        localX = bounds().size.width - thumbRadius / 2;
    } else {
        localX =
            thumbRadius + (target - minimum_) / (maximum_ - minimum_) * (bounds().size.width - thumbDiameter);
    }
    // Screen points are window points moved by the window's origin; the search goes through the
    // same conversion a touch does, so a touch at the point found gives exactly the value.
    UIWindow* owner = window();
    Device::Point windowOrigin = owner != nullptr ? owner->frame().origin : Device::Point{};
    auto valueAtScreenX = [&](double x) { return valueForLocation({x - windowOrigin.x, 0}); };

    const double x =
        Platform::SliderNumerics::nearestPoint(screen.origin.x + localX, searchSteps, target, valueAtScreenX);
    return {x, centreY};
}

double UISlider::thumbCentreX() const
{
    double fraction = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
    return thumbRadius + fraction * std::max(bounds().size.width - thumbDiameter, 0.0);
}

void UISlider::touchesBegan(Device::Point windowPoint)
{
    UIControl::touchesBegan(windowPoint);
    track(windowPoint);
}

void UISlider::touchesMoved(Device::Point windowPoint)
{
    if (isTracking()) {
        UIControl::touchesMoved(windowPoint);
        track(windowPoint);
    }
}

void UISlider::track(Device::Point windowPoint)
{
    change(valueForLocation(windowPoint));
}

void UISlider::keyPressed(Device::KeyPress press)
{
    using Device::Key;
    // Each key's step as a share of the range; an infinite one goes to that end.
    static const std::pair<Key, double> steps[] = {
        {Key::Left, -0.01},    {Key::Down, -0.01}, {Key::Right, 0.01},     {Key::Up, 0.01},
        {Key::PageDown, -0.1}, {Key::PageUp, 0.1}, {Key::Home, -infinity}, {Key::End, infinity},
    };
    for (const auto& [key, share] : steps) {
        if (press != key) {
            continue;
        }
        if (std::isinf(share)) {
            change(share < 0 ? minimum_ : maximum_);
            return;
        }
        step(share);
        return;
    }
}

bool UISlider::wheelTurned(int notches)
{
    step(notches * accessibilityStep);
    return true;
}

void UISlider::step(double share)
{
    double step = share * (maximum_ - minimum_);
    double target = value_ + step;
    // Steps that add up land on round values (0.03, not 0.030000000000000002), as a person
    // reading the readout expects.
    double slack = std::abs(step) * 1e-6;
    change(Platform::SliderNumerics::roundestIn(target, target - slack, target + slack));
}

void UISlider::change(double value)
{
    double before = value_;
    setValue(value);
    if (value_ != before) {
        sendActions(UIControlEvent::ValueChanged);
    }
}

Device::Size UISlider::sizeThatFits(Device::Size size) const
{
    // At least a line of text tall, which on a terminal is a row of its own.
    return {size.width,
            std::max(defaultHeight, UIScreen::mainScreen().textMetrics().lineHeight(Device::Font{}))};
}

void UISlider::draw(Device::Canvas& canvas) const
{
    double width = bounds().size.width;
    double middle = bounds().size.height / 2;
    double thumbX = thumbCentreX();
    double trackTop = middle - trackHeight / 2;
    // The track spans the whole frame, so that it lines up with the views above and below; the
    // thumb's centre stays a radius inside it.
    canvas.fillRoundedRect({{0, trackTop}, {width, trackHeight}}, trackHeight / 2, Palette::track);
    canvas.fillRoundedRect({{0, trackTop}, {thumbX, trackHeight}}, trackHeight / 2, tintColor_);
    Device::Rect thumb{{thumbX - thumbRadius, middle - thumbRadius}, {thumbDiameter, thumbDiameter}};
    canvas.fillRoundedRect(thumb, thumbRadius, Palette::white);
    canvas.strokeRoundedRect(thumb, thumbRadius, 0.5, Palette::thumbBorder);
    if (isFocused()) {
        canvas.markFocus({thumbX, middle});
    }
}

} // namespace UIKit
