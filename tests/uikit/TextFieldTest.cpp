#include "SceneFixture.h"

#include "uikit/UITextField.h"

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

TEST_F(TextFieldTest, ATapFocusesItWithTheCaretAtTheEndAndTypingGoesThere)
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

    // Moved away and tapped again: typing goes to the end once more.
    scene.keyPressed(Key::Home);
    person.tap(field.frameOnScreen().center());
    scene.textInput("!");
    EXPECT_EQ(field.text(), "abcd é!");
    EXPECT_EQ(count(UIControlEvent::EditingDidBegin), 1);
}

struct EditCase
{
    const char* name;
    std::string text;
    std::vector<KeyPress> keys;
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
    for (KeyPress key : c.keys) {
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
        EditCase{"backspaceEveryCharacter", mixed, std::vector<KeyPress>(6, Key::BackSpace), "", 0, 5},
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
        EditCase{"endAfterHome", mixed, {Key::Home, Key::End}, mixed, 11, 0},
        // A key with modifiers is a key of its own, and one bound to nothing does nothing.
        EditCase{"unboundKeys",
                 mixed,
                 {Key::Escape,
                  {Key::BackSpace, Modifiers::Alt},
                  {Key::Home, Modifiers::Alt},
                  {Key::B, Modifiers::Ctrl}},
                 mixed,
                 11,
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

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

TEST_F(TextFieldTest, CopyCutAndPasteUseTheDisplaysClipboard)
{
    UITextField& first = makeField(40);
    UITextField& second = makeField(100);
    first.setText("Grüße");
    person.tap(first.frameOnScreen().center());
    scene.keyPressed(KeyPress{Key::C, Modifiers::Ctrl});
    EXPECT_EQ(display.clipboard(), "Grüße");
    EXPECT_EQ(first.text(), "Grüße");
    scene.keyPressed(KeyPress{Key::X, Modifiers::Ctrl});
    EXPECT_EQ(first.text(), "");
    EXPECT_EQ(display.clipboard(), "Grüße");

    second.setText("<>");
    person.tap(second.frameOnScreen().center());
    scene.keyPressed(Key::Left);
    scene.keyPressed(KeyPress{Key::V, Modifiers::Ctrl});
    EXPECT_EQ(second.text(), "<Grüße>");
    EXPECT_EQ(count(UIControlEvent::EditingChanged), 2);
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
