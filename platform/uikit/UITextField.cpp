#include "uikit/UITextField.h"

#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

#include <algorithm>
#include <utility>

namespace UIKit {

namespace {
constexpr double padding = 8;
constexpr double cornerRadius = 5;
constexpr double caretWidth = 2;
constexpr double minimumHeight = 34;

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Character boundaries of UTF-8 text next to an offset.
std::size_t previousBoundary(const std::string& text, std::size_t offset)
{
    while (offset > 0) {
        --offset;
        if (!isContinuation(text[offset])) {
            break;
        }
    }
    return offset;
}

std::size_t nextBoundary(const std::string& text, std::size_t offset)
{
    if (offset < text.size()) {
        ++offset;
    }
    while (offset < text.size() && isContinuation(text[offset])) {
        ++offset;
    }
    return offset;
}

void collectTextFields(UIView& view, std::vector<UITextField*>& fields)
{
    if (view.isHidden() || !view.isUserInteractionEnabled()) {
        return;
    }
    if (auto* field = dynamic_cast<UITextField*>(&view)) {
        fields.push_back(field);
    }
    for (const auto& subview : view.subviews()) {
        collectTextFields(*subview, fields);
    }
}
bool isBoundary(const std::string& text, std::size_t offset)
{
    return offset == text.size() || (offset < text.size() && !isContinuation(text[offset]));
}
} // namespace

UITextField::UITextField(Device::Rect frame) : UIControl(frame)
{
    setIsAccessibilityElement(true);
}

bool UITextField::replaceText(std::size_t start, std::size_t end, std::string_view text)
{
    if (start > end || !isBoundary(text_, start) || !isBoundary(text_, end)) {
        return false;
    }
    if (start == end && text.empty()) {
        return true;
    }
    text_.replace(start, end - start, text);
    caret_ = start + text.size();
    edited();
    return true;
}

void UITextField::setText(std::string text)
{
    text_ = std::move(text);
    caret_ = text_.size();
    setNeedsDisplay();
}

void UITextField::setPlaceholder(std::string placeholder)
{
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void UITextField::setFont(Device::Font font)
{
    font_ = font;
    setNeedsDisplay();
}

void UITextField::setTextColor(Device::Color color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void UITextField::insertText(std::string_view utf8)
{
    if (utf8.empty()) {
        return;
    }
    text_.insert(caret_, utf8);
    caret_ += utf8.size();
    edited();
}

void UITextField::keyPressed(Device::KeyPress press)
{
    using Device::Key;
    using Device::Modifiers;
    // What each key does while the field is being edited; a key that is not here does nothing.
    static const std::pair<Device::KeyPress, void (UITextField::*)()> bindings[] = {
        {{Key::BackSpace}, &UITextField::deleteBackward},
        {{Key::Delete}, &UITextField::deleteForward},
        {{Key::Left}, &UITextField::moveLeft},
        {{Key::Right}, &UITextField::moveRight},
        {{Key::Home}, &UITextField::moveToStart},
        {{Key::Up}, &UITextField::moveToStart},
        {{Key::End}, &UITextField::moveToEnd},
        {{Key::Down}, &UITextField::moveToEnd},
        {{Key::Tab}, &UITextField::focusNext},
        {{Key::Tab, Modifiers::Shift}, &UITextField::focusPrevious},
        {{Key::Return}, &UITextField::endEditing},
        {{Key::Space}, &UITextField::insertSpace},
        {{Key::C, Modifiers::Ctrl}, &UITextField::copy},
        {{Key::X, Modifiers::Ctrl}, &UITextField::cut},
        {{Key::V, Modifiers::Ctrl}, &UITextField::paste},
    };
    for (const auto& [key, command] : bindings) {
        if (key == press) {
            (this->*command)();
            return;
        }
    }
}

void UITextField::deleteBackward()
{
    if (caret_ > 0) {
        std::size_t start = previousBoundary(text_, caret_);
        text_.erase(start, caret_ - start);
        caret_ = start;
        edited();
    }
}

void UITextField::deleteForward()
{
    if (caret_ < text_.size()) {
        text_.erase(caret_, nextBoundary(text_, caret_) - caret_);
        edited();
    }
}

void UITextField::moveLeft()
{
    moveCaret(previousBoundary(text_, caret_));
}

void UITextField::moveRight()
{
    moveCaret(nextBoundary(text_, caret_));
}

void UITextField::moveToStart()
{
    moveCaret(0);
}

void UITextField::moveToEnd()
{
    moveCaret(text_.size());
}

void UITextField::moveCaret(std::size_t offset)
{
    caret_ = offset;
    setNeedsDisplay();
}

void UITextField::focusNext()
{
    focusNeighbour(true);
}

void UITextField::focusPrevious()
{
    focusNeighbour(false);
}

void UITextField::insertSpace()
{
    insertText(" ");
}

void UITextField::copy()
{
    UIScreen::mainScreen().display().setClipboard(text_);
}

void UITextField::cut()
{
    copy();
    if (!text_.empty()) {
        text_.clear();
        caret_ = 0;
        edited();
    }
}

void UITextField::paste()
{
    insertText(UIScreen::mainScreen().display().clipboard());
}

void UITextField::endEditing()
{
    resignFirstResponder();
}

void UITextField::edited()
{
    setNeedsDisplay();
    sendActions(UIControlEvent::EditingChanged);
}

void UITextField::focusNeighbour(bool forward)
{
    UIWindow* owner = window();
    if (owner == nullptr) {
        return;
    }
    std::vector<UITextField*> fields;
    collectTextFields(*owner, fields);
    auto self = std::find(fields.begin(), fields.end(), this);
    if (self == fields.end()) {
        return;
    }
    std::size_t index = static_cast<std::size_t>(self - fields.begin());
    std::size_t next = forward ? (index + 1) % fields.size() : (index + fields.size() - 1) % fields.size();
    fields[next]->becomeFirstResponder();
}

void UITextField::endTracking(Device::Point point)
{
    if (pointInside(point)) {
        becomeFirstResponder();
        // Typing after a tap goes to the end, where a script expects it.
        caret_ = text_.size();
        setNeedsDisplay();
    }
}

void UITextField::didBecomeFirstResponder()
{
    caret_ = text_.size();
    sendActions(UIControlEvent::EditingDidBegin);
}

void UITextField::didResignFirstResponder()
{
    sendActions(UIControlEvent::EditingDidEnd);
}

Device::Size UITextField::sizeThatFits(Device::Size size) const
{
    double lineHeight = UIScreen::mainScreen().textMetrics().lineHeight(font_);
    return {size.width, std::max(lineHeight + 2 * padding, minimumHeight)};
}

void UITextField::draw(Device::Canvas& canvas) const
{
    Device::Rect box = bounds();
    canvas.fillRoundedRect(box, cornerRadius, Palette::white);
    canvas.strokeRoundedRect({{0.5, 0.5}, {box.size.width - 1, box.size.height - 1}}, cornerRadius, 1,
                             Palette::fieldBorder);

    const Device::TextMetrics& metrics = canvas.metrics();
    double lineHeight = metrics.lineHeight(font_);
    double top = (box.size.height - lineHeight) / 2;
    double caretX = metrics.measure(std::string_view(text_).substr(0, caret_), font_).width;
    double visibleWidth = std::max(box.size.width - 2 * padding, 0.0);
    // Text wider than the field scrolls so that the caret stays in sight while editing.
    bool focused = isFirstResponder();
    double scroll = focused ? std::max(caretX + caretWidth - visibleWidth, 0.0) : 0;
    canvas.save();
    canvas.clip({{padding, 0}, {visibleWidth, box.size.height}});
    if (text_.empty()) {
        canvas.drawText(placeholder_, {padding, top}, font_, Palette::placeholder);
    } else {
        canvas.drawText(text_, {padding - scroll, top}, font_, textColor_);
    }
    if (focused) {
        canvas.fillRect({{padding + caretX - scroll, top}, {caretWidth, lineHeight}}, Palette::tint);
    }
    canvas.restore();
}

} // namespace UIKit
