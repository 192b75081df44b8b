#pragma once

#include "core/Timer.h"
#include "uikit/EditableText.h"
#include "uikit/Palette.h"
#include "uikit/UIControl.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace UIKit {

// One line of editable text (see EditableText): a touch puts the caret at the nearest character
// boundary under it (with Shift held, as a mouse gives it, it extends the selection there) and a
// drag selects, a double tap selects a word (a drag after it goes by words) and a triple tap
// everything;
// keys move, select and edit (keyPressed's table); Ctrl+C, Ctrl+X and Ctrl+V use the display's
// clipboard and act on the selection. While it is the first responder of an active app the caret
// blinks; the text scrolls sideways to keep the caret in sight. EditingChanged follows every
// change of the text.
class UITextField : public UIControl
{
public:
    static constexpr Platform::Timer::Clock::duration blinkInterval = std::chrono::milliseconds(500);
    // After this long without input the caret stops blinking, shown.
    static constexpr Platform::Timer::Clock::duration blinkDuration = std::chrono::seconds(10);
    // Taps closer than this in time and space count as one double or triple tap.
    static constexpr Platform::Timer::Clock::duration multipleTapInterval = std::chrono::milliseconds(500);
    static constexpr double multipleTapDistance = 8;

    // An accessibility element whose value is its text.
    explicit UITextField(Device::Rect frame = {});

    // Made one line; the caret at the end, the undo history forgotten. Sends no event.
    void setText(std::string text);
    void setPlaceholder(std::string placeholder);
    Device::Font font() const { return font_; }
    void setFont(Device::Font font);
    Device::Color textColor() const { return textColor_; }
    void setTextColor(Device::Color color);
    const EditableText& editing() const { return editing_; }
    // The caret's byte offset into the text, always at a character boundary.
    std::size_t caret() const { return editing_.caret(); }
    // Whether the caret shows in this moment of its blink.
    bool isCaretLit() const { return caretLit_; }

    // Replaces the bytes [start, end) (each at the nearest character boundary) with text, as a
    // paste over that selection: EditingChanged, the caret after it, one step to undo.
    void replaceText(std::size_t start, std::size_t end, std::string_view text);
    // Selects from anchor to caret (byte offsets, each at the nearest character boundary), as a
    // drag does.
    void select(std::size_t anchor, std::size_t caret);

    bool canBecomeFirstResponder() const override { return true; }
    // Focused by a tap that ends on it, as a field is on a phone.
    TouchFocus touchFocus() const override { return TouchFocus::AtEndInside; }
    bool takesText() const override { return true; }
    void insertText(std::string_view utf8) override;
    void setMarkedText(std::string_view utf8) override;
    std::optional<Device::Rect> caretRectOnScreen() const override;
    const std::string& markedText() const { return marked_; }
    void keyPressed(Device::KeyPress press) override;
    void applicationDidChangeActivity(bool active) override;
    // Cut, Copy and Delete act on a selection; Paste needs text on the clipboard; Select All a
    // text that is not all selected already.
    bool offersEditMenu() const override { return true; }
    bool canPerformEditAction(UIEditAction action) const override;
    void performEditAction(UIEditAction action) override;

    Device::Size sizeThatFits(Device::Size size) const override;
    void draw(Device::Canvas& canvas) const override;

    Device::ViewKind kind() const override { return Device::ViewKind::Entry; }
    std::string text() const override { return editing_.text(); }
    std::string placeholder() const override { return placeholder_; }
    std::string selectedText() const override { return editing_.selectedText(); }
    std::optional<Device::Point> pointForCharacter(std::size_t index) const override;
    Device::Rect textFrameOnScreen() const override;
    // Scrolls the text so that the place before character index shows, beginning editing first
    // (a field not being edited shows its start); false past the end or when it cannot edit.
    bool revealCharacter(std::size_t index);
    std::optional<TextStyle> textStyle() const override
    {
        return TextStyle{font_, textColor_, Palette::white};
    }
    std::optional<Device::Rect> textRangeFrame(std::size_t start, std::size_t end) const override;
    std::optional<std::size_t> textOffsetAt(Device::Point point) const override;
    std::optional<TextCaret> textCaret() const override
    {
        return TextCaret{editing_.anchor(), editing_.caret()};
    }
    std::string accessibilityValue() const override { return editing_.text(); }
    std::uint64_t textRevision() const override { return textRevision_; }

protected:
    void beginTracking(Device::Point point) override;
    void continueTracking(Device::Point point) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void didFocusByTab() override;

private:
    using Direction = EditableText::Direction;
    using Extent = EditableText::Extent;

    // The editing commands that keys are bound to.
    // Left and Right go to the caret's next place on screen that way, a character away or where
    // the next word ends on screen, wherever that lies in the text: through text that runs right
    // to left they go back in it.
    void moveSideways(bool left, Extent extent, bool extend);
    // That place: the character boundary whose caret is drawn there.
    std::size_t placeBeside(bool left, Extent extent) const;
    // Of the places (character boundaries, their carets at xs) beyond x that way, the nearest; of
    // places drawn at one x, the one nearest the caret in the text.
    std::optional<std::size_t> nearestBeyond(const std::vector<std::size_t>& places,
                                             const std::vector<double>& xs, double x, bool left) const;
    // Of the words between the places (the boundaries of whole words, ascending; their carets at
    // xs), the nearest x beyond x that way where one ends on screen; the line's end that way past
    // the last word, when the places reach from the text's start to its end.
    std::optional<double> wordEndBeyond(const std::vector<std::size_t>& places, const std::vector<double>& xs,
                                        double x, bool left) const;
    void move(Direction direction, Extent extent, bool extend);
    void erase(Direction direction, Extent extent);
    void selectAll();
    void copy();
    void cut();
    void paste();
    // The composition becomes text, as typed at the caret.
    void commitMarkedText();
    void undo();
    void redo();
    // After the selection moved: the caret shows solid and is scrolled into sight.
    void selectionChanged();
    // Scrolls as little as brings the x (from the text's start) into sight.
    void scrollToShow(double x);
    // After the text or the font changed: the caret's places measured again, then as above.
    void textReplaced();
    // After an edit of the text: as above, then EditingChanged.
    void edited();
    // Where the field measures its text, for layout, hit-testing and drawing alike: the screen's
    // display's.
    static const Device::TextMetrics& metrics();
    // The caret's rectangle in the field's bounds, after the marked text if there is some.
    Device::Rect caretBox() const;
    // Where the text starts and how it lies in the field's bounds.
    Device::Rect textBox() const;
    // How far the text is scrolled to the left, in points.
    double visibleScroll() const;
    // The x (from the text's start) of the caret before the byte offset, a character boundary.
    double caretX(std::size_t offset) const;
    // The character boundaries that may show at the scroll (from the first'th of the text's, one
    // for each x) and the caret's x before each: all of them for a short text, the stretch around
    // what shows for a long one, so that an edit or a move costs what shows of the text.
    struct Carets
    {
        std::size_t first = 0;
        std::vector<double> xs;
        // Where each character between two of those boundaries is drawn, left and right.
        std::vector<std::pair<double, double>> extents;
    };
    const Carets& visibleCarets() const;
    // After the text or the font changed.
    void forgetCarets();
    // The character boundary nearest a point in the field's bounds.
    std::size_t offsetAt(Device::Point point) const;
    void startBlinking();

    EditableText editing_;
    // An input method's composition, drawn at the caret and underlined; not part of the text.
    std::string marked_;
    std::string placeholder_;
    Device::Font font_;
    Device::Color textColor_ = Palette::text;
    double scroll_ = 0;
    // The last tap, to tell a double or triple tap (a word, everything) from a new one.
    int tapCount_ = 0;
    Platform::Timer::Clock::time_point lastTap_;
    Device::Point lastTapPoint_;
    // What the tap that began the touch selected: the word a drag after a double tap grows from.
    EditableText::Range tappedUnit_;
    bool caretLit_ = true;
    Platform::Timer blink_;
    // Changed with every change of the text, to a number no field has had.
    std::uint64_t textRevision_ = nextRevision();
    static std::uint64_t nextRevision();
    mutable Carets visible_;
    mutable bool visibleValid_ = false;
    mutable Device::Rect visibleFor_; // the scroll (as x) and text box visible_ was made for
    mutable std::optional<std::pair<std::size_t, double>> caretX_; // the last offset asked
};

} // namespace UIKit
