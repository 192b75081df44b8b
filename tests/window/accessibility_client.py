"""An AT-SPI client (pyatspi) that reads and operates the app as a screen reader or a UI-test tool
would: it checks the tree's roles, names and states, follows focus events while xdotool presses Tab
in the window, sets an entry's text (EditableText) and the slider's value (Value), presses the
button and the alert's button (Action), and checks each effect as the app shows it. Exits non-zero
naming the first thing that did not hold.

Usage: accessibility_client.py WINDOW-ID
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

window = sys.argv[1]
events = []


def fail(message):
    print("accessibility_client: " + message, file=sys.stderr)
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def until(what, condition, seconds=60, seen=None):
    """Waits for the condition, handling the bus's events meanwhile; fails naming what was awaited
    (and what seen() says was there instead)."""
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
            fail("timed out waiting for " + what + (" (" + str(last) + ")" if last else "") +
                 (": " + seen() if seen else ""))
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


def record(event):
    try:
        source = event.source.name if event.source else None
    except GLib.GError:  # a source gone by the time its event is read (the alert's parts)
        source = None
    events.append((event.type, source, event.detail1))


# The app hears of each listener from the registry when its own loop next runs, and sends no event
# before (the probe below waits for that); text-changed is registered last, which it then knows.
for kind in ("object:state-changed:focused", "object:text-caret-moved", "object:property-change:accessible-value",
             "object:children-changed", "object:text-changed"):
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

# The probe: a text set on the third entry, again until the app tells of it, then taken back.
def told_of_probe():
    third.queryEditableText().setTextContents("probe" if text_of(third) == "" else "")
    deadline = time.monotonic() + 1
    while time.monotonic() < deadline:
        pump()
        if any(kind.startswith("object:text-changed") and name == "Third" for (kind, name, _) in events):
            return True
        time.sleep(0.02)
    return False


until("the app telling of its events", told_of_probe)
third.queryEditableText().setTextContents("")
until("the probe taken back", lambda: text_of(third) == "")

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
# The events come apart from the answers about the state, and may come after them.
walk = [("First", 1), ("First", 0), ("Second", 1), ("Second", 0), ("Third", 1), ("Third", 0), ("", 1), ("", 0),
        ("Show alert", 1)]


def focus_events():
    return [(name, on) for (kind, name, on) in events if kind == "object:state-changed:focused"]


until("the focus events of the walk", lambda: focus_events()[-9:] == walk, seen=lambda: repr(focus_events()))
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

# The slider's value set through Value is a drag's: the app's handler formats the readout.
slider.queryValue().currentValue = 0.5
until("the readout 0.50", lambda: text_of(label) == "0.50")
expect(slider.queryValue().currentValue == 0.5, "the slider's value is %r" % slider.queryValue().currentValue)
until("the value's change told", lambda: any(kind == "object:property-change:accessible-value"
                                             for (kind, _, _) in events))

# The button's action is a tap: the alert opens as a modal dialog holding the focus.
expect(button.queryAction().doAction(0), "the button's click was refused")
dialog = until("the alert as a dialog", lambda: frame.childCount == 2 and frame[1])
expect(role(dialog) == "dialog" and dialog.name == "Alert" and dialog.description == "You tapped Show alert.",
       "the alert reads as a %s %r: %r" % (role(dialog), dialog.name, dialog.description))
expect(pyatspi.STATE_MODAL in states(dialog), "the dialog is not modal")
parts = [(role(child), child.name) for child in dialog]
expect(parts == [("label", "Alert"), ("label", "You tapped Show alert."), ("push button", "OK")],
       "the dialog reads %r" % parts)
ok = dialog[2]
until("the focus on the alert's button", lambda: pyatspi.STATE_FOCUSED in states(ok))
expect(not button.queryAction().doAction(0) or frame.childCount == 2, "a click behind the alert went through")

# Its button's action dismisses it; the page is as it was.
expect(ok.queryAction().doAction(0), "the alert's OK was refused")
until("the dialog gone", lambda: frame.childCount == 1)
until("the dialog's button defunct", lambda: pyatspi.STATE_DEFUNCT in states(ok))

# The last step tells the app's script that the client is done: the app dumps its screen and ends
# at once, so what this set is read from the dump, never asked of an app that may be gone.
expect(third.queryEditableText().setTextContents("done"), "the third entry refused its text")
print("accessibility_client: every check held")
