"""An AT-SPI client (pyatspi) that reads and operates the app as a screen reader or a UI-test tool
would: it checks the tree's roles, names and states, follows focus events while xdotool presses Tab
in the window, sets an entry's text (EditableText) and the slider's value (Value), presses the
button and the alert's button (Action), opens the edit menu and chooses from it, and checks each
effect as the app shows it. Exits non-zero
naming the first thing that did not hold.

Usage: accessibility_client.py WINDOW-ID ACCESSIBILITY-BUS-ADDRESS
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, Gio, GLib

window = sys.argv[1]
bus_address = sys.argv[2]
events = []


def fail(message):
    print("accessibility_client: " + message, file=sys.stderr)
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def until(what, condition, seconds=20):
    """Waits for the condition, handling the bus's events meanwhile; fails naming what was awaited."""
    deadline = time.monotonic() + seconds
    while True:
        pump()
        try:
            result = condition()
        except Exception as error:  # an object asked about while it changes
            result, last = None, error
        else:
            last = None
        if result:
            return result
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what + (" (" + str(last) + ")" if last else ""))
        time.sleep(0.02)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def role(accessible):
    return accessible.getRoleName()


def states(accessible):
    return set(accessible.getState().getStates())


def expect(condition, message):
    if not condition:
        fail(message)


def key(name):
    subprocess.run(["xdotool", "key", "--window", window, name], check=True)


def click(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                    "click", "1"], check=True)


def focus_changes():
    """The focus changes heard so far: (name, 1 for focused or 0), in order."""
    return [(name, on) for (kind, name, on) in events if kind == "object:state-changed:focused"]


def record(event):
    try:
        source = event.source.name if event.source else None
    except GLib.GError:  # a source gone by the time its event is read (the alert's parts)
        source = None
    events.append((event.type, source, event.detail1))


for kind in ("object:state-changed:focused", "object:text-changed", "object:text-caret-moved",
             "object:property-change:accessible-value", "object:children-changed"):
    pyatspi.Registry.registerEventListener(record, kind)


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "TavreliOS":
            return app
    return None


app = until("the app on the accessibility bus", find_app)

# The tree: application -> frame -> panel -> the page's elements, in the order a person reads them.
expect(role(app) == "application", "the app's root is a " + role(app))
expect(app.childCount == 1, "the application has %d children, not its one frame" % app.childCount)
frame = app[0]
expect(role(frame) == "frame" and frame.name == "TavreliOS",
       "the window is a %s named %r" % (role(frame), frame.name))
expect(pyatspi.STATE_ACTIVE in states(frame), "the frame is not active")
panel = frame[0]
expect(role(panel) == "panel", "the frame's first child is a " + role(panel))
page = [(role(child), child.name) for child in panel]
expected = [("entry", "First"), ("entry", "Second"), ("entry", "Third"), ("label", "0.00"),
            ("slider", ""), ("push button", "Show alert")]
expect(page == expected, "the page reads %r, not %r" % (page, expected))
first, second, third, label, slider, button = list(panel)

for entry in (first, second, third):
    expect({pyatspi.STATE_EDITABLE, pyatspi.STATE_FOCUSABLE, pyatspi.STATE_ENABLED,
            pyatspi.STATE_SINGLE_LINE} <= states(entry), "%s lacks an entry's states" % entry.name)
    expect(text_of(entry) == "", "%s holds %r before anything was typed" % (entry.name, text_of(entry)))
    expect(entry.queryEditableText() is not None, entry.name + " has no EditableText")
expect(text_of(label) == "0.00", "the label's text is %r" % text_of(label))
expect(pyatspi.STATE_FOCUSABLE not in states(label), "the label is focusable")
value = slider.queryValue()
expect((value.minimumValue, value.maximumValue, value.currentValue) == (0, 1, 0),
       "the slider's range and value are %r" % ((value.minimumValue, value.maximumValue, value.currentValue),))
expect(value.minimumIncrement > 0, "the slider has no increment")
action = button.queryAction()
expect(action.nActions == 1 and action.getName(0) == "click",
       "the button's actions are %r" % [action.getName(i) for i in range(action.nActions)])
expect(not any(pyatspi.STATE_FOCUSED in states(child) for child in panel), "something is focused at launch")

# The app hears of this client's listeners from the registry in its own time: a change of the third
# entry's text is made again until its event comes, so that no later event is missed.
probe = 0
deadline = time.monotonic() + 30
while not any(kind.startswith("object:text-changed") and name == "Third" for (kind, name, _) in events):
    expect(time.monotonic() < deadline, "no event of the app came to this client's listeners")
    probe += 1
    third.queryEditableText().setTextContents("probe %d" % probe)
    for _ in range(10):
        pump()
        time.sleep(0.02)
third.queryEditableText().setTextContents("")
until("the third entry emptied", lambda: text_of(third) == "")
del events[:]

# Focus follows the keyboard: a click on the first entry, then Tab through the page.
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
click(first)
until("the first entry focused", lambda: pyatspi.STATE_FOCUSED in states(first))
key("Tab")
until("the focus on the second entry", lambda: pyatspi.STATE_FOCUSED in states(second))
expect(pyatspi.STATE_FOCUSED not in states(first), "the first entry kept the focus")
key("Tab")
until("the focus on the third entry", lambda: pyatspi.STATE_FOCUSED in states(third))
key("Tab")
until("the focus on the slider", lambda: pyatspi.STATE_FOCUSED in states(slider))
key("Tab")
until("the focus on the button", lambda: pyatspi.STATE_FOCUSED in states(button))

# The state is answered as asked; its events come over the bus in their own time.
until("the button's focus event", lambda: ("Show alert", 1) in focus_changes())
focus_events = focus_changes()
expect(focus_events[-9:] == [("First", 1), ("First", 0), ("Second", 1), ("Second", 0), ("Third", 1), ("Third", 0),
                             ("", 1), ("", 0), ("Show alert", 1)],
       "the focus events were %r" % focus_events)
# The slider's keys are a person's: Page_Up, then back to its start.
key("shift+Tab")
until("the focus back on the slider", lambda: pyatspi.STATE_FOCUSED in states(slider))
key("Page_Up")
until("the readout 0.10", lambda: text_of(label) == "0.10")
key("Home")
until("the readout 0.00", lambda: text_of(label) == "0.00")

# Text set through EditableText is the entry's, as typing makes it: the app's script dumps it.
second.queryEditableText().setTextContents("Hello, AT-SPI")
until("the second entry's new text", lambda: text_of(second) == "Hello, AT-SPI")
expect(second.queryText().caretOffset == len("Hello, AT-SPI"),
       "the caret is at %d after the text was set" % second.queryText().caretOffset)
until("the text's change told", lambda: any(kind.startswith("object:text-changed:insert") and name == "Second"
                                            for (kind, name, _) in events))
# Inserting and deleting at offsets, in characters (ä is two bytes), on the first entry.
first.queryEditableText().setTextContents("Grüße")
until("the first entry's text", lambda: text_of(first) == "Grüße")
first.queryEditableText().insertText(3, "XY", 2)
until("the inserted text", lambda: text_of(first) == "GrüXYße")
first.queryEditableText().deleteText(1, 4)
until("the deleted text", lambda: text_of(first) == "GYße")

# Hostile arguments change only what they name: lengths past the string, offsets past the text.
first.queryEditableText().setTextContents("xy")
until("the first entry's text", lambda: text_of(first) == "xy")
first.queryEditableText().insertText(0, "AB", 64)
until("the inserted text bounded by its string", lambda: text_of(first) == "ABxy")
first.queryEditableText().insertText(2147483647, "Z", 1)
until("the text inserted at the end", lambda: text_of(first) == "ABxyZ")
first.queryEditableText().insertText(1, "CD", 100000)
until("the text inserted in the middle", lambda: text_of(first) == "ACDBxyZ")
text = first.queryText()
expect(text.getRangeExtents(0, 2147483647, pyatspi.DESKTOP_COORDS) is not None, "no range extents")
# A granularity that AT-SPI does not have is refused, straight on the app's connection.
connection = Gio.DBusConnection.new_for_address_sync(
    bus_address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)
try:
    connection.call_sync(first.app.bus_name, first.path, "org.a11y.atspi.Text", "GetStringAtOffset",
                         GLib.Variant("(iu)", (3, 5)), None, Gio.DBusCallFlags.NONE, 5000, None)
    fail("granularity 5 was answered")
except GLib.GError as error:
    expect("granularity" in error.message, "granularity 5 was refused with " + error.message)
expect(text_of(first) == "ACDBxyZ", "the app did not answer after granularity 5")

# Text read through the real bridge: runs at offsets in characters, the caret and the selection.
first.queryEditableText().setTextContents("Hello wo\u0301rld \U0001F468\u200D\U0001F469\u200D\U0001F467!")
until("the first entry's text", lambda: text.characterCount == 19)
rest = "wo\u0301rld \U0001F468\u200D\U0001F469\u200D\U0001F467!"
cases = [
    # An emoji and punctuation are no words: the last word runs to the end.
    (text.getTextAtOffset, 7, pyatspi.TEXT_BOUNDARY_WORD_START, (rest, 6, 19)),
    (text.getTextAtOffset, 2, pyatspi.TEXT_BOUNDARY_WORD_END, ("Hello", 0, 5)),
    (text.getTextBeforeOffset, 7, pyatspi.TEXT_BOUNDARY_WORD_START, ("Hello ", 0, 6)),
    (text.getTextAfterOffset, 2, pyatspi.TEXT_BOUNDARY_WORD_START, (rest, 6, 19)),
    (text.getTextAtOffset, 8, pyatspi.TEXT_BOUNDARY_CHAR, ("o\u0301", 7, 9)),
    (text.getTextAtOffset, 14, pyatspi.TEXT_BOUNDARY_CHAR, ("\U0001F468\u200D\U0001F469\u200D\U0001F467", 13, 18)),
    (text.getTextAtOffset, 3, pyatspi.TEXT_BOUNDARY_LINE_START, ("Hello wo\u0301rld \U0001F468\u200D\U0001F469\u200D\U0001F467!", 0, 19)),
    (text.getStringAtOffset, 2, pyatspi.TEXT_GRANULARITY_WORD, ("Hello ", 0, 6)),
    (text.getTextAtOffset, 13, pyatspi.TEXT_BOUNDARY_WORD_END, (" \U0001F468\u200D\U0001F469\u200D\U0001F467!", 12, 19)),
]
for (call, offset, kind, expected) in cases:
    got = call(offset, kind)
    expect(tuple(got) == expected, "%s(%d, %s) gave %r, not %r" % (call.__name__, offset, kind, tuple(got), expected))
first.queryText().setCaretOffset(3)
until("the caret set", lambda: text.caretOffset == 3)
first.queryText().setSelection(0, 6, 12)
until("the selection set", lambda: text.getNSelections() == 1 and tuple(text.getSelection(0)) == (6, 12))
box = first.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
right = box.x
for offset in (0, 1, 2, 3, 4):
    x, y, width, height = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
    expect(box.x <= x and x + width <= box.x + box.width and box.y <= y and y + height <= box.y + box.height,
           "character %d at %r lies outside the entry at %r" % (offset, (x, y, width, height), box))
    expect(x >= right - 1, "character %d starts left of the one before it" % offset)
    right = x + width
    expect(text.getOffsetAtPoint(x + width // 2, y + height // 2, pyatspi.DESKTOP_COORDS) == offset,
           "the point at character %d's centre names another" % offset)
first.queryEditableText().setTextContents("GrüYße")
until("the first entry's text", lambda: text_of(first) == "GrüYße")
first.queryEditableText().deleteText(1, 4)
until("the deleted text", lambda: text_of(first) == "Gße")
first.queryEditableText().insertText(1, "Y", 1)
until("the text for the dump", lambda: text_of(first) == "GYße")

# The slider's value set through Value is a drag's: the app's handler formats the readout.
slider.queryValue().currentValue = 0.5
until("the readout 0.50", lambda: text_of(label) == "0.50")
expect(slider.queryValue().currentValue == 0.5, "the slider's value is %r" % slider.queryValue().currentValue)
until("the value's change told", lambda: any(kind == "object:property-change:accessible-value"
                                             for (kind, _, _) in events))
expect(Atspi.Value.get_text(slider) == text_of(label), "the slider reads %r where the readout shows %r" %
       (Atspi.Value.get_text(slider), text_of(label)))

# The button's action is a tap: the alert opens as a modal dialog holding the focus.
expect(button.queryAction().doAction(0), "the button's click was refused")
dialog = until("the alert as a dialog", lambda: frame.childCount == 2 and frame[1])
expect(role(dialog) == "dialog" and dialog.name == "Alert" and dialog.description == "",
       "the alert reads as a %s %r: %r" % (role(dialog), dialog.name, dialog.description))
expect(pyatspi.STATE_MODAL in states(dialog), "the dialog is not modal")
parts = [(role(child), child.name) for child in dialog]
expect(parts == [("label", "Alert"), ("label", "You tapped Show alert."), ("push button", "OK")],
       "the dialog reads %r" % parts)
ok = dialog[2]
boxes = [child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for child in dialog]
whole = dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
expect(boxes[0].y + boxes[0].height <= boxes[1].y and boxes[1].y + boxes[1].height <= boxes[2].y,
       "the alert's title, message and button are not one below the other: %r" % boxes)
expect(all(box.height < whole.height for box in boxes), "a part of the alert is as tall as the alert")
until("the focus on the alert's button", lambda: pyatspi.STATE_FOCUSED in states(ok))
expect(not button.queryAction().doAction(0) or frame.childCount == 2, "a click behind the alert went through")

# Its button's action dismisses it; the page is as it was.
expect(ok.queryAction().doAction(0), "the alert's OK was refused")
until("the dialog gone", lambda: frame.childCount == 1)
until("the dialog's button defunct", lambda: pyatspi.STATE_DEFUNCT in states(ok))

# Keys reach a synchronous keystroke listener before the app, and one it consumes never reaches the
# entry: q is taken, the letters around it are typed.
heard_keys = []


def on_key(event):
    heard_keys.append((event.type == pyatspi.KEY_PRESSED_EVENT, event.event_string, event.hw_code))
    return event.event_string == "q"


pyatspi.Registry.registerKeystrokeListener(on_key, mask=pyatspi.allModifiers(),
                                           kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
                                           synchronous=True, preemptive=True)
expect(third.queryComponent().grabFocus(), "the third entry refused the focus")
until("the focus on the third entry", lambda: pyatspi.STATE_FOCUSED in states(third))
for name in ("a", "b", "q", "shift+c", "BackSpace", "c"):
    key(name)
    until("the key %s heard (%r)" % (name, heard_keys), lambda: any(pressed and string in (name, name[-1].upper(), "BackSpace")
                                                for (pressed, string, _) in heard_keys[-3:]))
until("the typed text without the consumed key", lambda: text_of(third) == "abc")
pressed = [string for (down, string, _) in heard_keys if down]
expect(pressed == ["a", "b", "q", "Shift_L", "C", "BackSpace", "c"], "the listener heard %r" % pressed)
expect(all(code > 0 for (_, _, code) in heard_keys), "a key came without its keycode: %r" % heard_keys)
expect(any(not down for (down, _, _) in heard_keys), "no key release was heard")
pyatspi.Registry.deregisterKeystrokeListener(on_key, mask=pyatspi.allModifiers(),
                                             kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT))

# The Menu key opens the entry's edit menu: a popup menu of its items in the frame, which takes the
# focus; Up goes to the last item that can be chosen, Select All, which takes it then, and the
# item's action chooses it: the menu goes and the focus is back on the entry, its text selected.
key("Menu")
menu = until("the edit menu", lambda: frame.childCount == 2 and role(frame[1]) == "popup menu" and frame[1])
items = [(role(item), item.name) for item in menu]
expect(items == [("menu item", name) for name in ("Cut", "Copy", "Paste", "Delete", "Select All")],
       "the menu reads %r" % items)
for item in (menu[0], menu[1], menu[3]):
    expect(pyatspi.STATE_SENSITIVE not in states(item), "%s is offered with nothing selected" % item.name)
select_all = menu[4]
expect(pyatspi.STATE_SENSITIVE in states(select_all), "Select All is not offered")
until("the focus on the menu", lambda: ("", 1) in focus_changes()[-2:] and pyatspi.STATE_FOCUSED in states(menu))
key("Up")
until("the focus on Select All", lambda: ("Select All", 1) in focus_changes())
expect(pyatspi.STATE_SELECTED in states(select_all), "the highlighted Select All is not selected")
expect(select_all.queryAction().doAction(0), "Select All's action was refused")
until("the menu gone", lambda: frame.childCount == 1)
until("the focus back on the third entry", lambda: pyatspi.STATE_FOCUSED in states(third))
expect(third.queryText().getSelection(0)[:2] == (0, 3), "Select All did not select the third entry's text")

# The last step tells the app's script that the client is done: the app dumps its screen and ends
# at once, so what this set is read from the dump, never asked of an app that may be gone.
expect(third.queryEditableText().setTextContents("done"), "the third entry refused its text")
print("accessibility_client: every check held")
