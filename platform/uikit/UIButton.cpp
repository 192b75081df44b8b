/*
 * Draws a centred caption and reports presses as TouchUpInside, from a touch or from the keyboard.
 * UIControl tracks the touch and calls endTracking(), which sends the event; keyPressed() sends
 * the same one. The setters ask for a redraw, in which draw() reads the caption, font and tint
 * again.
 */
#include "uikit/UIButton.h"

#include "uikit/UIScreen.h"

#include <algorithm>

namespace UIKit {

namespace {
constexpr double horizontalPadding = 8;
constexpr double minimumHeight = 30;
} // namespace

UIButton::UIButton(Device::Rect frame) : UIControl(frame)
{
    setIsAccessibilityElement(true);
    setAccessibilityTraits(UIAccessibilityTraitButton);
}

void UIButton::setText(std::string text)
{
    text_ = std::move(text);
    setNeedsDisplay();
}

void UIButton::setTintColor(Device::Color color)
{
    tintColor_ = color;
    setNeedsDisplay();
}

void UIButton::setFont(Device::Font font)
{
    font_ = font;
    setNeedsDisplay();
}

// The proposed size is ignored. A caption 40 wide asks for 40 + 2 * 8 = 56, and for a height of at
// least 30.
Device::Size UIButton::sizeThatFits(Device::Size) const
{
    const Device::TextMetrics& metrics = UIScreen::mainScreen().textMetrics();
    return {metrics.measure(text_, font_).width + 2 * horizontalPadding,
            std::max(metrics.lineHeight(font_), minimumHeight)};
}

void UIButton::draw(Device::Canvas& canvas) const
{
    const Device::TextMetrics& metrics = canvas.metrics();
    Device::Size size = metrics.measure(text_, font_);
    Device::Point origin{(bounds().size.width - size.width) / 2,
                         (bounds().size.height - metrics.lineHeight(font_)) / 2};
    canvas.drawText(text_, origin, font_, isHighlighted() ? Palette::darker(tintColor_) : tintColor_);
    if (isFocused()) {
        canvas.markFocus({origin.x, origin.y + metrics.lineHeight(font_) / 2});
    }
}

void UIButton::endTracking(Device::Point point)
{
    if (pointInside(point)) {
        sendActions(UIControlEvent::TouchUpInside);
    }
}

void UIButton::keyPressed(Device::KeyPress press)
{
    if (press == Device::Key::Space || press == Device::Key::Return) {
        sendActions(UIControlEvent::TouchUpInside);
    }
}

// A caption 40 wide in a button 200 wide gives a ring 56 wide starting at 72. In a button narrower
// than 56 the ring is cut to the button's width and starts at 0.
Device::Rect UIButton::focusRingRect() const
{
    double width = std::min(sizeThatFits(bounds().size).width, bounds().size.width);
    return {{(bounds().size.width - width) / 2, 0}, {width, bounds().size.height}};
}

} // namespace UIKit
