#pragma once

#include "device/Canvas.h"
#include "device/ExposedAlert.h"
#include "device/ExposedMenu.h"
#include "device/ExposedView.h"
#include "device/KeyPress.h"
#include "device/LifecycleRequest.h"
#include "device/Rotation.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Device {

// The app as the device sees it: what it shows, and where input and lifecycle requests go.
// UIKit's application fills it; every call runs on the main thread.
class Scene
{
public:
    virtual ~Scene() = default;

    // The app window's root view, or nullptr before there is a key window.
    virtual const ExposedView* rootView() const = 0;
    // Alerts shown or waiting, the front one first.
    virtual std::vector<ExposedAlert> alerts() const = 0;
    // The edit menu while it is open.
    virtual std::optional<ExposedMenu> menu() const { return std::nullopt; }
    // The screen's size in points, as the device is turned now.
    virtual Size screenSize() const = 0;
    // Lays out what changed, so that what the layout moves is known to need drawing before a
    // frame is drawn.
    virtual void layoutIfNeeded() {}
    // Draws the whole screen (a canvas may clip it to what changed).
    virtual void draw(Canvas& canvas) const = 0;

    // Only an active app takes touches, text and keys: while it is not (in the background, or
    // inactive after resigning), they are dropped, as on a device.
    virtual bool isActive() const = 0;
    // One finger; points in screen coordinates. A touch begins with the modifier keys held at
    // that moment (a mouse's Shift+click extends a text selection).
    virtual void touchBegan(Point point, Modifiers held = Modifiers::None) = 0;
    virtual void touchMoved(Point point) = 0;
    virtual void touchEnded(Point point) = 0;
    virtual void touchCancelled() = 0;
    // A press of the mouse's secondary button (its right one) at the point, which over an entry
    // opens the edit menu there.
    virtual void secondaryClick(Point) {}
    // The mouse pointer moved to the point with no button held; over the edit menu it highlights
    // the item under it.
    virtual void pointerMoved(Point) {}
    // A mouse wheel turned by notches over the point (up or right positive); a view under it that
    // takes the wheel (a slider) moves by as many steps.
    virtual void wheelTurned(Point, int) {}
    // Whether the point is over text a person can edit (an entry), where a mouse pointer shows an
    // I-beam; not while an alert covers the page.
    virtual bool editsTextAt(Point) const { return false; }
    // Text typed into whatever has the keyboard focus.
    virtual void textInput(std::string_view utf8) = 0;
    // What an input method is composing (its preedit), shown at the caret until it is committed
    // as textInput; empty when it ends.
    virtual void markedText(std::string_view) {}
    // Where on screen the focused text's caret is, for an input method's candidate window.
    virtual std::optional<Rect> caretRect() const { return std::nullopt; }
    // A key press for whatever has the keyboard focus; copy, cut and paste go through the
    // display's clipboard.
    virtual void keyPressed(KeyPress press) = 0;
    virtual void lifecycle(LifecycleRequest request) = 0;
    // What assistive technology asks of a view, done by the view on its own terms (UIKit's
    // accessibilityActivate, Increment, Decrement) and answered true; false where the view does not
    // do it itself (a person's tap is then what activates it) or cannot be reached (an alert
    // covers it).
    virtual bool accessibilityAction(const ExposedView&, AccessibilityAction) { return false; }
    // The bytes [start, end) of an entry's text replaced as an edit of its own, with the events
    // that typing sends; false, with nothing changed, for other views or an entry that an alert
    // covers.
    virtual bool replaceText(const ExposedView&, std::size_t, std::size_t, std::string_view) { return false; }
    // An entry's text scrolled so that the place before its character `index` shows, as a person
    // drags it into sight (the entry begins editing first, as under their finger); false, with
    // nothing changed, for other views, an index past the end or an entry that an alert covers.
    virtual bool revealCharacter(const ExposedView&, std::size_t) { return false; }
    // An entry's selection set as a person's touch sets it (anchor and caret as byte offsets),
    // and a control focused as Tab focuses it; false, with nothing changed, where that cannot be
    // (another kind of view, an alert covering it).
    virtual bool selectText(const ExposedView&, std::size_t, std::size_t) { return false; }
    virtual bool focus(const ExposedView&) { return false; }
    // The display's text metrics changed (a terminal of another size): every view is laid out
    // again, as it would be at a launch on that display.
    virtual void textMetricsChanged() = 0;
    // The device turned a quarter; the screen turns with it.
    virtual void rotate(Rotation rotation) = 0;
};

} // namespace Device
