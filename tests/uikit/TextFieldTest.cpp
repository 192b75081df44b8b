#include "SceneFixture.h"

#include "core/RunLoop.h"
#include "support/BidiLines.h"
#include "support/CaretWalk.h"
#include "uikit/UITextField.h"

#include <algorithm>
#include <functional>
#include <thread>

using Device::Key;
using Device::KeyPress;
using Device::Modifiers;
using UIKit::UIControlEvent;
using UIKit::UITextField;

namespace {

class TextFieldTest : public SceneFixture
{
protected:
    UITextField& makeField(double y)
    {
        UITextField& field = add<UITextField>({{16, y}, {343, 34}});
        for (auto event : {UIControlEvent::EditingChanged, UIControlEvent::EditingDidBegin,
                           UIControlEvent::EditingDidEnd}) {
            field.addAction(event, [this, event, &field](auto&) { events.push_back({&field, event}); });
        }
        return field;
    }
    int count(UIControlEvent event) const
    {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](auto& e) { return e.second == event; }));
    }

    std::vector<std::pair<UITextField*, UIControlEvent>> events;
};

TEST_F(TextFieldTest, ATapFocusesItAndTypingGoesToTheCaret)
{
    UITextField& field = makeField(40);
    field.setText("ab");
    EXPECT_FALSE(field.isFocused());
    scene.textInput("lost");
    EXPECT_EQ(field.text(), "ab");

    person.tap(field.frameOnScreen().center());
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(window.firstResponder(), &field);
    EXPECT_EQ(field.caret(), 2u);
    scene.textInput("cd");
    scene.keyPressed(Key::Space);
    scene.textInput("é");
    EXPECT_EQ(field.text(), "abcd é");
    EXPECT_EQ(count(UIControlEvent::EditingDidBegin), 1);
    EXPECT_EQ(count(UIControlEvent::EditingChanged), 3);

    // Moved away and tapped again past the text (not where the last tap was, which would be a
    // double tap): typing goes to the end once more.
    scene.keyPressed(Key::Home);
    person.tap({field.frameOnScreen().center().x + 40, field.frameOnScreen().center().y});
    scene.textInput("!");
    EXPECT_EQ(field.text(), "abcd é!");
    EXPECT_EQ(count(UIControlEvent::EditingDidBegin), 1);
}

struct EditCase
{
    const char* name;
    std::string text;
    std::vector<Key> keys;
    std::string expectedText;
    std::size_t expectedCaret;
    int expectedChanges;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextFieldEditing : public TextFieldTest, public ::testing::WithParamInterface<EditCase>
{
};

// "aé€😀b": characters of 1, 2, 3, 4 and 1 bytes.
TEST_P(TextFieldEditing, KeysEditAndMoveByWholeCharacters)
{
    const EditCase& c = GetParam();
    UITextField& field = makeField(40);
    field.setText(c.text);
    person.tap(field.frameOnScreen().center());
    for (Key key : c.keys) {
        scene.keyPressed(key);
    }
    EXPECT_EQ(field.text(), c.expectedText);
    EXPECT_EQ(field.caret(), c.expectedCaret);
    EXPECT_EQ(count(UIControlEvent::EditingChanged), c.expectedChanges);
}

const std::string mixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                          "b";

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldEditing,
    ::testing::Values(
        EditCase{"backspaceAscii", mixed, {Key::BackSpace}, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 10, 1},
        EditCase{"backspaceFourByte",
                 mixed,
                 {Key::Left, Key::BackSpace},
                 "a\xC3\xA9\xE2\x82\xAC"
                 "b",
                 6,
                 1},
        EditCase{"backspaceEveryCharacter", mixed, std::vector<Key>(6, Key::BackSpace), "", 0, 5},
        EditCase{"deleteAtHome",
                 mixed,
                 {Key::Home, Key::Delete},
                 "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                 "b",
                 0,
                 1},
        EditCase{"deleteTwoByte",
                 mixed,
                 {Key::Home, Key::Right, Key::Delete},
                 "a\xE2\x82\xAC\xF0\x9F\x98\x80"
                 "b",
                 1,
                 1},
        EditCase{"deleteAtEnd", mixed, {Key::Delete}, mixed, 11, 0},
        EditCase{"leftSteps", mixed, {Key::Left, Key::Left, Key::Left}, mixed, 3, 0},
        EditCase{"rightSteps", mixed, {Key::Home, Key::Right, Key::Right, Key::Right}, mixed, 6, 0},
        EditCase{"leftStopsAtStart", "ab", {Key::Left, Key::Left, Key::Left, Key::BackSpace}, "ab", 0, 0},
        EditCase{"rightStopsAtEnd", "ab", {Key::Right, Key::Right}, "ab", 2, 0},
        EditCase{"endAfterHome", mixed, {Key::Home, Key::End}, mixed, 11, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Left and Right go one place at a time as the line shows it, whichever way its paragraph runs,
// and stop at its ends, and by words to where each word ends on screen; Home and End go to the
// text's start and end wherever they show.
TEST_F(TextFieldTest, LeftAndRightWalkTheCaretsPlacesAsTheLineShowsThem)
{
    UITextField& field = makeField(40);
    person.tap(field.frameOnScreen().center());
    for (const TestSupport::BidiLine& line : TestSupport::bidiLines()) {
        SCOPED_TRACE(line.what);
        field.setText(line.text);
        TestSupport::caretWalk(field, scene, Key::Left);
        EXPECT_EQ(TestSupport::caretWalk(field, scene, Key::Right), line.leftToRight);
        EXPECT_EQ(TestSupport::caretWalk(field, scene, Key::Left),
                  std::vector<std::size_t>(line.leftToRight.rbegin(), line.leftToRight.rend()));
        const Device::KeyPress ctrlRight{Device::Key::Right, Device::Modifiers::Ctrl},
            ctrlLeft{Device::Key::Left, Device::Modifiers::Ctrl};
        EXPECT_EQ(TestSupport::caretWalk(field, scene, ctrlRight), line.wordsRightward);
        EXPECT_EQ(TestSupport::caretWalk(field, scene, ctrlLeft), line.wordsLeftward);
        scene.keyPressed(Key::End);
        EXPECT_EQ(field.caret(), line.text.size());
        scene.keyPressed(Key::Home);
        EXPECT_EQ(field.caret(), 0u);
    }
}

// A word end further away than the field is wide is still the next one: Ctrl+Right goes to it, not
// nowhere, and Ctrl+Left back to where the word starts.
TEST_F(TextFieldTest, ByWordsTheCaretGoesToAWordsEndBeyondTheFieldsWidth)
{
    UITextField& field = makeField(40);
    person.tap(field.frameOnScreen().center());
    const std::string text = "ab " + std::string(80, 'x') + " cd";
    field.setText(text);
    scene.keyPressed(Key::Home);
    scene.keyPressed(KeyPress{Key::Right, Modifiers::Ctrl});
    EXPECT_EQ(field.caret(), 2u);
    scene.keyPressed(KeyPress{Key::Right, Modifiers::Ctrl});
    EXPECT_EQ(field.caret(), 83u);
    scene.keyPressed(KeyPress{Key::Left, Modifiers::Ctrl});
    EXPECT_EQ(field.caret(), 3u);
}

// Each character of a line that runs both ways has a frame of its own, one advance wide, where it
// is drawn, whatever the carets at its two ends; a point there finds it again. Selections are
// drawn and read out over these frames.
TEST_F(TextFieldTest, EachCharacterOfALineThatRunsBothWaysIsFoundWhereItIsDrawn)
{
    UITextField& field = makeField(40);
    person.tap(field.frameOnScreen().center());
    const double advance = Device::ApproximateTextMetrics::advancePerEm * field.font().size;
    for (const TestSupport::BidiLine& line : TestSupport::bidiLines()) {
        SCOPED_TRACE(line.what);
        field.setText(line.text);
        for (const Device::Rect& frame : TestSupport::characterFrames(field)) {
            EXPECT_NEAR(frame.size.width, advance, 1e-9);
        }
    }
}

// Shift moves the caret as Left and Right do and the selection is what lies between it and the
// anchor in the text; without Shift a selection gives way to its end that shows further that way.
TEST_F(TextFieldTest, ShiftSelectsAsTheCaretWalksAndASelectionGivesWayToItsEndOnThatSide)
{
    UITextField& field = makeField(40);
    person.tap(field.frameOnScreen().center());
    const TestSupport::BidiLine& line = TestSupport::bidiLines().front(); // "abc مرحبا def"
    field.setText(line.text);
    const std::vector<std::size_t>& boundaries = field.editing().boundaries();
    struct Step
    {
        KeyPress press;
        std::size_t caret; // as indices of the text's character boundaries
        std::size_t anchor;
    };
    const KeyPress right{Key::Right}, left{Key::Left}, shiftRight{Key::Right, Modifiers::Shift},
        shiftLeft{Key::Left, Modifiers::Shift};
    // From index 3 Shift+Right goes over the space, then into the Arabic from its left end; Right
    // keeps the caret's end (index 8), which shows further right than the anchor's; Left keeps
    // the caret's end (index 2), which shows further left than the anchor's (index 8).
    const Step steps[] = {
        {{Key::Home}, 0, 0}, {right, 1, 1},      {right, 2, 2}, {right, 3, 3},
        {shiftRight, 9, 3},  {shiftRight, 8, 3}, {right, 8, 8}, {shiftLeft, 9, 8},
        {shiftLeft, 3, 8},   {shiftLeft, 2, 8},  {left, 2, 2},
    };
    for (const Step& step : steps) {
        scene.keyPressed(step.press);
        SCOPED_TRACE(step.press.name());
        EXPECT_EQ(field.caret(), boundaries[step.caret]);
        EXPECT_EQ(field.editing().anchor(), boundaries[step.anchor]);
        const std::size_t from = std::min(field.caret(), field.editing().anchor());
        EXPECT_EQ(field.selectedText(),
                  line.text.substr(from, std::max(field.caret(), field.editing().anchor()) - from));
    }
}

TEST_F(TextFieldTest, TextIsInsertedAtTheCaret)
{
    UITextField& field = makeField(40);
    field.setText("\xE2\x82\xAC"
                  "1");
    person.tap(field.frameOnScreen().center());
    scene.keyPressed(Key::Left);
    scene.textInput("\xF0\x9F\x98\x80");
    EXPECT_EQ(field.text(), "\xE2\x82\xAC\xF0\x9F\x98\x80"
                            "1");
    EXPECT_EQ(field.caret(), 7u);
}

TEST_F(TextFieldTest, CopyCutAndPasteActOnTheSelectionThroughTheDisplaysClipboard)
{
    UITextField& first = makeField(40);
    UITextField& second = makeField(100);
    first.setText("Grüße");
    person.tap(first.frameOnScreen().center());
    // Nothing selected: the clipboard keeps what it had, and the text stays.
    display.setClipboard("kept");
    scene.keyPressed(KeyPress{Key::C, Modifiers::Ctrl});
    scene.keyPressed(KeyPress{Key::X, Modifiers::Ctrl});
    EXPECT_EQ(display.clipboard(), "kept");
    EXPECT_EQ(first.text(), "Grüße");

    // A drag over "üß" selects it; cut takes just that.
    const Device::Point from = *first.pointForCharacter(2);
    const Device::Point to = *first.pointForCharacter(4);
    scene.touchBegan(from);
    scene.touchMoved(to);
    scene.touchEnded(to);
    EXPECT_EQ(first.selectedText(), "üß");
    scene.keyPressed(KeyPress{Key::X, Modifiers::Ctrl});
    EXPECT_EQ(display.clipboard(), "üß");
    EXPECT_EQ(first.text(), "Gre");
    EXPECT_EQ(first.selectedText(), "");

    second.setText("<>");
    person.tap(*second.pointForCharacter(1));
    scene.keyPressed(KeyPress{Key::V, Modifiers::Ctrl});
    EXPECT_EQ(second.text(), "<üß>");
    EXPECT_EQ(count(UIControlEvent::EditingChanged), 2);
}

TEST_F(TextFieldTest, ATapPutsTheCaretAtTheNearestCharacterBoundaryUnderIt)
{
    UITextField& field = makeField(40);
    field.setText("a\U0001F468\u200D\U0001F469\u200D\U0001F467b");
    EXPECT_FALSE(field.pointForCharacter(4).has_value());
    const Device::Point afterFamily = *field.pointForCharacter(2);
    const Device::Point beforeFamily = *field.pointForCharacter(1);
    person.tap(afterFamily);
    EXPECT_EQ(field.caret(), 19u);
    // Inside the family's advance, nearer its start: the caret goes before it, never into it.
    person.tap({beforeFamily.x + (afterFamily.x - beforeFamily.x) / 4, beforeFamily.y});
    EXPECT_EQ(field.caret(), 1u);
    // Beyond the text's end: the end.
    person.tap({field.frameOnScreen().maxX() - 10, beforeFamily.y});
    EXPECT_EQ(field.caret(), field.text().size());
}

TEST_F(TextFieldTest, TheCaretBlinksOnlyWhileTheFieldIsFirstResponder)
{
    UITextField& field = makeField(40);
    person.tap(field.frameOnScreen().center());
    EXPECT_TRUE(field.isCaretLit());
    Platform::RunLoop::main().runUntilIdle();
    std::this_thread::sleep_for(UITextField::blinkInterval + std::chrono::milliseconds(20));
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(field.isCaretLit());
    // Typing shows it solid again.
    scene.textInput("a");
    EXPECT_TRUE(field.isCaretLit());
    // The app resigning active stops the blink, becoming active again starts it.
    field.applicationDidChangeActivity(false);
    std::this_thread::sleep_for(UITextField::blinkInterval + std::chrono::milliseconds(20));
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(field.isCaretLit()) << "no blink while the app is inactive";
    field.applicationDidChangeActivity(true);
    std::this_thread::sleep_for(UITextField::blinkInterval + std::chrono::milliseconds(20));
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(field.isCaretLit());

    scene.keyPressed(Key::Return);
    EXPECT_FALSE(field.isFocused());
    const bool lit = field.isCaretLit();
    std::this_thread::sleep_for(UITextField::blinkInterval + std::chrono::milliseconds(20));
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(field.isCaretLit(), lit) << "no timer is left once editing ends";
}

TEST_F(TextFieldTest, LongWithoutInputTheCaretStaysShownWithNoTimerUntilTheNextInput)
{
    UITextField& field = makeField(40);
    person.tap(field.frameOnScreen().center());
    Platform::RunLoop::main().runUntilIdle();
    std::this_thread::sleep_for(UITextField::blinkDuration + UITextField::blinkInterval);
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(field.isCaretLit()) << "the blink stops with the caret shown";
    std::this_thread::sleep_for(UITextField::blinkInterval + std::chrono::milliseconds(20));
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(field.isCaretLit()) << "no timer is left to turn it off";
    // A key, even one that changes nothing, is input: the blink starts again.
    scene.keyPressed(Key::End);
    std::this_thread::sleep_for(UITextField::blinkInterval + std::chrono::milliseconds(20));
    Platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(field.isCaretLit());
}

TEST_F(TextFieldTest, TabMovesTheFocusThroughTheFieldsInOrder)
{
    UITextField& first = makeField(40);
    UITextField& second = makeField(100);
    UITextField& hidden = makeField(130);
    UITextField& third = makeField(160);
    hidden.setHidden(true);
    person.tap(first.frameOnScreen().center());
    scene.keyPressed(Key::Tab);
    EXPECT_TRUE(second.isFocused());
    EXPECT_FALSE(first.isFocused());
    scene.keyPressed(Key::Tab);
    EXPECT_TRUE(third.isFocused());
    scene.keyPressed(Key::Tab);
    EXPECT_TRUE(first.isFocused());
    scene.keyPressed(KeyPress{Key::Tab, Modifiers::Shift});
    EXPECT_TRUE(third.isFocused());
    scene.textInput("x");
    EXPECT_EQ(third.text(), "x");

    std::vector<std::pair<UITextField*, UIControlEvent>> expected{
        {&first, UIControlEvent::EditingDidBegin},  {&first, UIControlEvent::EditingDidEnd},
        {&second, UIControlEvent::EditingDidBegin}, {&second, UIControlEvent::EditingDidEnd},
        {&third, UIControlEvent::EditingDidBegin},  {&third, UIControlEvent::EditingDidEnd},
        {&first, UIControlEvent::EditingDidBegin},  {&first, UIControlEvent::EditingDidEnd},
        {&third, UIControlEvent::EditingDidBegin},  {&third, UIControlEvent::EditingChanged}};
    EXPECT_EQ(events, expected);
}

TEST_F(TextFieldTest, RemovingTheFocusedFieldEndsEditing)
{
    UITextField& field = makeField(40);
    person.tap(field.frameOnScreen().center());
    auto removed = field.removeFromSuperview();
    EXPECT_EQ(window.firstResponder(), nullptr);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(count(UIControlEvent::EditingDidEnd), 1);
    scene.textInput("x");
    EXPECT_EQ(field.text(), "");
}

TEST_F(TextFieldTest, OnlyAViewInAWindowCanBecomeFirstResponder)
{
    UITextField loose{Device::Rect{{0, 0}, {100, 34}}};
    EXPECT_FALSE(loose.becomeFirstResponder());
    UIKit::UIView& plain = add<UIKit::UIView>({{0, 0}, {10, 10}});
    EXPECT_FALSE(plain.becomeFirstResponder());
    EXPECT_EQ(window.firstResponder(), nullptr);
}

} // namespace

namespace {

TEST_F(TextFieldTest, ADoubleTapSelectsAWordAndATripleTapEverything)
{
    UITextField& field = makeField(40);
    field.setText("one two three");
    const Device::Point inTwo = *field.pointForCharacter(5);
    person.tap(inTwo);
    EXPECT_EQ(field.selectedText(), "");
    person.tap(inTwo);
    EXPECT_EQ(field.selectedText(), "two");
    person.tap(inTwo);
    EXPECT_EQ(field.selectedText(), "one two three");
    // A fourth tap starts over; a tap elsewhere is a new single tap.
    person.tap(inTwo);
    EXPECT_EQ(field.selectedText(), "");
    person.tap(*field.pointForCharacter(10));
    EXPECT_EQ(field.selectedText(), "");
    EXPECT_EQ(field.caret(), 10u);
}

} // namespace

namespace {

// A mouse's gestures over "one two three four": a touch that begins (after as many quick taps at
// the same place, and Shift held or not) at one character and drags to another selects this.
struct PointerGesture
{
    const char* name;
    std::size_t anchorAt; // a plain tap here first (a caret), unless it is npos
    int taps;             // at `from`, the last of them held and dragged
    bool shift;
    std::size_t from;
    std::size_t to;
    const char* selected;
    std::size_t caret;
};

class TextFieldPointer : public TextFieldTest, public ::testing::WithParamInterface<PointerGesture>
{
};

constexpr std::size_t noAnchor = std::string::npos;

TEST_P(TextFieldPointer, SelectsWhatTheGestureReaches)
{
    const PointerGesture& gesture = GetParam();
    UITextField& field = makeField(40);
    field.setText("one two three four");
    if (gesture.anchorAt != noAnchor) {
        // Right before what follows: a Shift+click is never a double tap with it.
        person.tap(*field.pointForCharacter(gesture.anchorAt));
    }
    const Device::Point from = *field.pointForCharacter(gesture.from);
    for (int tap = 1; tap < gesture.taps; ++tap) {
        person.tap(from);
    }
    scene.touchBegan(from, gesture.shift ? Modifiers::Shift : Modifiers::None);
    const Device::Point to = *field.pointForCharacter(gesture.to);
    scene.touchMoved(to);
    scene.touchEnded(to);
    EXPECT_EQ(field.selectedText(), gesture.selected);
    EXPECT_EQ(field.caret(), gesture.caret);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, TextFieldPointer,
    ::testing::Values(
        PointerGesture{"dragFromACaret", noAnchor, 1, false, 5, 10, "wo th", 10},
        PointerGesture{"shiftClickExtendsFromTheCaret", 4, 1, true, 8, 8, "two ", 8},
        PointerGesture{"shiftClickBeforeTheCaretSelectsBackwards", 8, 1, true, 2, 2, "e two ", 2},
        PointerGesture{"shiftClickThenDragGoesOnExtending", 4, 1, true, 8, 11, "two thr", 11},
        PointerGesture{"doubleTapDragForwardGrowsByWords", noAnchor, 2, false, 5, 10, "two three", 13},
        PointerGesture{"doubleTapDragBackwardKeepsTheFarSide", noAnchor, 2, false, 10, 5, "two three", 4},
        PointerGesture{"doubleTapDragIntoTheSameWordKeepsIt", noAnchor, 2, false, 9, 11, "three", 13},
        PointerGesture{"doubleTapDragAcrossSpacesToTheEnd", noAnchor, 2, false, 1, 16, "one two three four",
                       18},
        PointerGesture{"tripleTapDragKeepsTheWholeLine", noAnchor, 3, false, 5, 1, "one two three four", 18}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST_F(TextFieldTest, AFocusChangeCommitsTheCompositionWhereItWasTypedAndTellsTheInputMethodOnce)
{
    const struct
    {
        const char* what;
        std::function<void(UITextField& other)> change;
        bool otherFocused;
    } cases[] = {
        {"a tap on another field", [this](UITextField& other) { person.tap(other.frameOnScreen().center()); },
         true},
        {"Tab", [this](UITextField&) { scene.keyPressed(Key::Tab); }, true},
        {"the app resigning", [this](UITextField&) { window.applicationDidChangeActivity(false); }, false},
    };
    for (const auto& c : cases) {
        UITextField& field = makeField(40);
        UITextField& other = makeField(100);
        field.setText("ab");
        person.tap(field.frameOnScreen().center());
        display.compositionsTaken = 0;
        scene.markedText("\uD55C");
        c.change(other);
        EXPECT_EQ(field.text(), "ab\uD55C") << c.what;
        EXPECT_TRUE(field.markedText().empty()) << c.what;
        EXPECT_EQ(other.text(), "") << c.what;
        EXPECT_EQ(other.isFocused(), c.otherFocused) << c.what;
        EXPECT_EQ(display.compositionsTaken, 1) << c.what;

        // Nothing composed: nothing to take; a commit of the method's own is not the app's taking.
        window.applicationDidChangeActivity(true);
        field.becomeFirstResponder();
        scene.keyPressed(Key::End);
        scene.markedText("\uC548");
        scene.textInput("\uC548");
        scene.keyPressed(Key::Tab);
        EXPECT_EQ(field.text(), "ab\uD55C\uC548") << c.what;
        EXPECT_EQ(display.compositionsTaken, 1) << c.what;
        field.removeFromSuperview();
        other.removeFromSuperview();
    }
}
