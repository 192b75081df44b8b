#pragma once

#include "uikit/Palette.h"
#include "uikit/UIControl.h"

#include <optional>
#include <string>
#include <string_view>

namespace UIKit {

// One line of editable UTF-8 text with a caret. A tap makes it the first responder with the caret
// at the end; Tab and Shift+Tab move to the next and previous text field of the window.
// Ctrl+C, Ctrl+X and Ctrl+V use the display's clipboard; without a selection copy and cut take
// the whole text. EditingChanged follows every edit.
class UITextField : public UIControl
{
public:
    // An accessibility element whose value is its text.
    explicit UITextField(Device::Rect frame = {});

    // Moves the caret to the end; sends no event.
    void setText(std::string text);
    void setPlaceholder(std::string placeholder);
    Device::Font font() const { return font_; }
    void setFont(Device::Font font);
    Device::Color textColor() const { return textColor_; }
    void setTextColor(Device::Color color);
    // A byte offset into the text, always at a character boundary.
    std::size_t caret() const { return caret_; }

    // Replaces the bytes [start, end) with text as an edit (EditingChanged), the caret after it;
    // false, with nothing changed, where start and end are no character boundaries of the text.
    bool replaceText(std::size_t start, std::size_t end, std::string_view text);

    bool canBecomeFirstResponder() const override { return true; }
    void insertText(std::string_view utf8) override;
    void keyPressed(Device::KeyPress press) override;

    Device::Size sizeThatFits(Device::Size size) const override;
    void draw(Device::Canvas& canvas) const override;

    Device::ViewKind kind() const override { return Device::ViewKind::Entry; }
    std::string text() const override { return text_; }
    std::string placeholder() const override { return placeholder_; }
    bool isFocused() const override { return isFirstResponder(); }
    std::optional<TextCaret> textCaret() const override { return TextCaret{caret_, caret_}; }
    std::string accessibilityValue() const override { return text_; }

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
    void focusNext();
    void focusPrevious();
    void insertSpace();
    void copy();
    void cut();
    void paste();
    void endEditing();

    void moveCaret(std::size_t offset);
    void edited();
    void focusNeighbour(bool forward);

    std::string text_;
    std::string placeholder_;
    Device::Font font_;
    Device::Color textColor_ = Palette::text;
    std::size_t caret_ = 0;
};

} // namespace UIKit
