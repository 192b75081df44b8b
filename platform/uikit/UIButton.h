#pragma once

#include "uikit/Palette.h"
#include "uikit/UIControl.h"

#include <string>

namespace UIKit {

// A caption that sends TouchUpInside when a touch ends inside it (not when dragged out first), which
// also gives it the focus, and when it has the focus and Space or Return is pressed.
class UIButton : public UIControl
{
public:
    // An accessibility element with the button trait.
    explicit UIButton(Device::Rect frame = {});

    void setText(std::string text);
    Device::Color tintColor() const { return tintColor_; }
    void setTintColor(Device::Color color);
    Device::Font font() const { return font_; }
    void setFont(Device::Font font);

    bool canBecomeFirstResponder() const override { return true; }
    // Focused by a tap, as it is pressed.
    TouchFocus touchFocus() const override { return TouchFocus::AtEndInside; }
    void keyPressed(Device::KeyPress press) override;
    // Around the caption, however wide the button is laid out.
    Device::Rect focusRingRect() const override;

    Device::Size sizeThatFits(Device::Size size) const override;
    void draw(Device::Canvas& canvas) const override;

    Device::ViewKind kind() const override { return Device::ViewKind::Button; }
    std::string text() const override { return text_; }

protected:
    void endTracking(Device::Point point) override;

private:
    std::string text_;
    Device::Color tintColor_ = Palette::tint;
    Device::Font font_;
};

} // namespace UIKit
