#pragma once

#include "uikit/Palette.h"
#include "uikit/UIControl.h"

#include <string>

namespace UIKit {

// One line of editable UTF-8 text with a caret. A tap makes it the first responder with the caret
// at the end. Ctrl+C, Ctrl+X and Ctrl+V use the display's clipboard; without a selection copy and cut take
// the whole text. EditingChanged follows every edit.
class UITextField : public UIControl
{
public:
    using UIControl::UIControl;

    // Moves the caret to the end; sends no event.
    void setText(std::string text);
    void setPlaceholder(std::string placeholder);
    Device::Font font() const { return font_; }
    void setFont(Device::Font font);
    Device::Color textColor() const { return textColor_; }
    void setTextColor(Device::Color color);
    // A byte offset into the text, always at a character boundary.
    std::size_t caret() const { return caret_; }

    bool canBecomeFirstResponder() const override { return true; }
    bool takesText() const override { return true; }
    void insertText(std::string_view utf8) override;
    void keyPressed(Device::KeyPress press) override;

    Device::Size sizeThatFits(Device::Size size) const override;
    void draw(Device::Canvas& canvas) const override;

    Device::ViewKind kind() const override { return Device::ViewKind::Entry; }
    std::string text() const override { return text_; }
    std::string placeholder() const override { return placeholder_; }

protected:
    void endTracking(Device::Point point) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    // The editing commands that keys are bound to.
    void deleteBackward();
    void deleteForward();
    void moveLeft();
    void moveRight();
    void moveToStart();
    void moveToEnd();
    void insertSpace();
    void copy();
    void cut();
    void paste();
    void endEditing();

    void moveCaret(std::size_t offset);
    void edited();

    std::string text_;
    std::string placeholder_;
    Device::Font font_;
    Device::Color textColor_ = Palette::text;
    std::size_t caret_ = 0;
};

} // namespace UIKit
