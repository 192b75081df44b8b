#include "uikit/UIButton.h"

#include "uikit/UIScreen.h"

#include <algorithm>

namespace UIKit {

namespace {
constexpr double horizontalPadding = 8;
constexpr double minimumHeight = 30;
} // namespace

void UIButton::setTitle(std::string title)
{
    title_ = std::move(title);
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

Device::Size UIButton::sizeThatFits(Device::Size) const
{
    const Device::TextMetrics& metrics = UIScreen::mainScreen().textMetrics();
    return {metrics.measure(title_, font_).width + 2 * horizontalPadding,
            std::max(metrics.lineHeight(font_), minimumHeight)};
}

void UIButton::draw(Device::Canvas& canvas) const
{
    const Device::TextMetrics& metrics = canvas.metrics();
    Device::Size text = metrics.measure(title_, font_);
    Device::Point origin{(bounds().size.width - text.width) / 2,
                         (bounds().size.height - metrics.lineHeight(font_)) / 2};
    canvas.drawText(title_, origin, font_, isHighlighted() ? Palette::darker(tintColor_) : tintColor_);
}

void UIButton::endTracking(Device::Point point)
{
    if (pointInside(point)) {
        sendActions(UIControlEvent::TouchUpInside);
    }
}

} // namespace UIKit
