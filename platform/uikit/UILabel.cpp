/*
 * Draws one line of text, placed sideways by its alignment and centred vertically, and asks for a
 * redraw when a setter changes it. No measurement is kept: sizing and drawing each measure the
 * text afresh in the current font.
 */
#include "uikit/UILabel.h"

#include "uikit/UIScreen.h"

namespace UIKit {

UILabel::UILabel(Device::Rect frame) : UIView(frame)
{
    setIsAccessibilityElement(true);
    setAccessibilityTraits(UIAccessibilityTraitStaticText);
}

void UILabel::setText(std::string text)
{
    // Setting the same text again costs no redraw.
    if (text != text_) {
        text_ = std::move(text);
        setNeedsDisplay();
    }
}

void UILabel::setFont(Device::Font font)
{
    font_ = font;
    setNeedsDisplay();
}

void UILabel::setTextColor(Device::Color color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void UILabel::setTextAlignment(TextAlignment alignment)
{
    alignment_ = alignment;
    setNeedsDisplay();
}

Device::Size UILabel::sizeThatFits(Device::Size) const
{
    const Device::TextMetrics& metrics = UIScreen::mainScreen().textMetrics();
    return {metrics.measure(text_, font_).width, metrics.lineHeight(font_)};
}

void UILabel::draw(Device::Canvas& canvas) const
{
    const Device::TextMetrics& metrics = canvas.metrics();
    double width = metrics.measure(text_, font_).width;
    double x = 0;
    switch (alignment_) {
    case TextAlignment::Left:
        break;
    case TextAlignment::Center:
        // Text 40 wide in bounds 100 wide starts at 30; text wider than the bounds gets a negative
        // x and overhangs both sides alike.
        x = (bounds().size.width - width) / 2;
        break;
    case TextAlignment::Right:
        x = bounds().size.width - width;
        break;
    }
    double y = (bounds().size.height - metrics.lineHeight(font_)) / 2;
    canvas.drawText(text_, {x, y}, font_, textColor_);
}

} // namespace UIKit
