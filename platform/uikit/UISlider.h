#pragma once

#include "uikit/Palette.h"
#include "uikit/UIControl.h"

namespace UIKit {

// A thumb on a track between a minimum and a maximum. Touches and keys move the value and send
// ValueChanged when it changed; setting it in code sends nothing. A touch gives it the focus;
// Left/Down and Right/Up step by a hundredth of the range, Page_Down and Page_Up by a tenth,
// Home and End go to the minimum and the maximum.
class UISlider : public UIControl
{
public:
    static constexpr double thumbDiameter = 28;
    static constexpr double trackHeight = 4;

    // An adjustable accessibility element: increment and decrement step a tenth of the range.
    explicit UISlider(Device::Rect frame = {});

    // Clamped into [minimum, maximum].
    void setValue(double value);
    // The range is kept ordered (a minimum above the maximum raises the maximum) and the value
    // clamped into it.
    void setMinimumValue(double minimum);
    void setMaximumValue(double maximum);
    Device::Color tintColor() const { return tintColor_; }
    void setTintColor(Device::Color color);

    // The value a touch at this window point gives.
    double valueForLocation(Device::Point windowPoint) const;

    bool canBecomeFirstResponder() const override { return true; }
    // Focused as the drag starts, so that the ring follows the thumb.
    TouchFocus touchFocus() const override { return TouchFocus::AtBegin; }
    void keyPressed(Device::KeyPress press) override;

    Device::Size sizeThatFits(Device::Size size) const override;
    void draw(Device::Canvas& canvas) const override;

    Device::ViewKind kind() const override { return Device::ViewKind::Slider; }
    std::string text() const override { return {}; }
    double value() const override { return value_; }
    double minimumValue() const override { return minimum_; }
    double maximumValue() const override { return maximum_; }
    // A screen point where a touch gives exactly the value (clamped into the range): always for
    // the ends and for values of up to 15 significant digits; otherwise the nearest a touch reaches.
    Device::Point pointForValue(double value) const override;

    // The value follows the window point of the touch: its resolution is what a touch can say.
    void touchesBegan(Device::Point windowPoint) override;
    void touchesMoved(Device::Point windowPoint) override;
    // Each notch is a step of Page_Up's (down or left Page_Down's), a value change like a key's.
    bool wheelTurned(int notches) override;

    // What was set, or else the value under the current locale ("0.5"), made when it is read, so
    // that nothing is formatted for a reader that is not there.
    std::string accessibilityValue() const override;
    void accessibilityIncrement() override;
    void accessibilityDecrement() override;

private:
    void track(Device::Point windowPoint);
    // Sets the value as a person does: ValueChanged when it changed.
    void change(double value);
    // Moves the value by that share of the range, as a person's key does.
    void step(double share);
    // x in the slider's bounds.
    double linearValueAt(double x) const;
    double thumbCentreX() const;

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    Device::Color tintColor_ = Palette::tint;
};

} // namespace UIKit
