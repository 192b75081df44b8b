#pragma once

#include "device/AccessibilityTraits.h"
#include "device/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Device {

enum class ViewKind
{
    Label,
    Entry,
    Slider,
    Button,
    Other,
};

// What a view shows the device, for automation and for displays that do not draw pixels.
// UIKit's views implement it; the device knows no view class.
class ExposedView
{
public:
    virtual ~ExposedView() = default;

    virtual ViewKind kind() const = 0;
    // A label's or an entry's text, a button's caption; empty for other kinds.
    virtual std::string text() const = 0;
    // An entry's placeholder; empty for other kinds.
    virtual std::string placeholder() const { return {}; }
    // A slider's value and range; 0 for other kinds.
    virtual double value() const { return 0; }
    virtual double minimumValue() const { return 0; }
    virtual double maximumValue() const { return 0; }
    // Where on screen a touch makes a slider take exactly this value (within its range).
    virtual Point pointForValue(double) const { return frameOnScreen().center(); }
    // Whether the view has the keyboard focus: the keys go to it.
    virtual bool isFocused() const { return false; }
    // An entry's selected text; empty when nothing is selected and for other kinds.
    virtual std::string selectedText() const { return {}; }
    // Where on screen a touch puts an entry's caret before its character `index` (characters as a
    // reader counts them; its count is the end); nullopt past the end and for other kinds. A place
    // scrolled out of sight lies outside textFrameOnScreen.
    virtual std::optional<Point> pointForCharacter(std::size_t) const { return std::nullopt; }
    // Where an entry shows its text; what lies outside is scrolled out of sight.
    virtual Rect textFrameOnScreen() const { return frameOnScreen(); }
    // How a label's or an entry's text is drawn; nullopt for other kinds.
    struct TextStyle
    {
        Font font;
        Color color;
        Color background;
    };
    virtual std::optional<TextStyle> textStyle() const { return std::nullopt; }
    // Where on screen an entry lays out the bytes [start, end) of its text (character boundaries),
    // shown or scrolled out of sight; and the byte offset of the character under a point, nullopt
    // off the text. Both nullopt for other kinds.
    virtual std::optional<Rect> textRangeFrame(std::size_t, std::size_t) const { return std::nullopt; }
    virtual std::optional<std::size_t> textOffsetAt(Point) const { return std::nullopt; }

    // An entry's caret and the other end of its selection, as byte offsets into its text (at
    // character boundaries; equal when nothing is selected); nullopt for other kinds.
    struct TextCaret
    {
        std::size_t anchor = 0;
        std::size_t caret = 0;
    };
    virtual std::optional<TextCaret> textCaret() const { return std::nullopt; }
    // A number that changes with every change of the text (an entry's edits), by which a reader
    // knows it unchanged without reading it; 0 where the view keeps none.
    virtual std::uint64_t textRevision() const { return 0; }

    // What assistive technology reads: whether the view is one element to it (whose parts are
    // not looked into), its label, value and traits, and where it is on screen.
    virtual bool isAccessibilityElement() const { return false; }
    virtual std::string accessibilityLabel() const { return {}; }
    virtual std::string accessibilityValue() const { return {}; }
    virtual AccessibilityTraits accessibilityTraits() const { return AccessibilityTrait::none; }
    virtual Rect accessibilityFrame() const { return frameOnScreen(); }

    virtual Rect frameOnScreen() const = 0;
    // Hidden itself, and its subviews with it.
    virtual bool isHidden() const { return false; }
    // Visible and accepting touches, all the way up to the window.
    virtual bool isHittable() const = 0;

    // Subviews in drawing order; a control exposes none of its inner parts.
    virtual std::size_t subviewCount() const = 0;
    virtual const ExposedView& subview(std::size_t index) const = 0;
};

} // namespace Device
