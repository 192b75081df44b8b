/*
 * Keeps the text and look of a label and answers for them through UIView's overrides: kind, text,
 * style and fitting size. The fields are private and change through the setters, which also mark
 * the view for redrawing.
 */
#pragma once

#include "uikit/Palette.h"
#include "uikit/UIView.h"

#include <string>

namespace UIKit {

enum class TextAlignment
{
    Left,
    Center,
    Right,
};

// One line of text.
class UILabel : public UIView
{
public:
    // An accessibility element of static text.
    explicit UILabel(Device::Rect frame = {});

    void setText(std::string text);
    Device::Font font() const { return font_; }
    void setFont(Device::Font font);
    Device::Color textColor() const { return textColor_; }
    void setTextColor(Device::Color color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);

    // The text's size as the display measures it.
    Device::Size sizeThatFits(Device::Size size) const override;
    void draw(Device::Canvas& canvas) const override;

    Device::ViewKind kind() const override { return Device::ViewKind::Label; }
    std::string text() const override { return text_; }
    // Always has a value here, put together on each call: the font and text colour are the label's
    // own, the background colour comes from UIView.
    std::optional<TextStyle> textStyle() const override
    {
        return TextStyle{font_, textColor_, backgroundColor()};
    }

private:
    std::string text_;
    Device::Font font_;
    Device::Color textColor_ = Palette::text;
    TextAlignment alignment_ = TextAlignment::Left;
};

} // namespace UIKit
