// The edit menu: its model (which items are enabled, how the highlight moves, where it lies), and
// the key window that opens it over a text field, hands it the keys and touches and closes it.
#include "RecordingCanvas.h"
#include "SceneFixture.h"

#include "core/MissingArgumentError.h"
#include "device/ApproximateTextMetrics.h"
#include "uikit/Palette.h"
#include "uikit/UIEditMenu.h"
#include "uikit/UILabel.h"
#include "uikit/UITextField.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using Device::Key;
using Device::KeyPress;
using Device::Modifiers;
using UIKit::UIEditAction;
using UIKit::UIEditMenu;

namespace {

// A colour's channels, to compare and print.
std::array<int, 4> channels(Device::Color color)
{
    return {color.red, color.green, color.blue, color.alpha};
}

// Which items are enabled, as a menu of five opens: one letter each, 'x' for enabled.
UIEditMenu menuEnabling(std::string pattern, Device::Point anchor = {})
{
    return UIEditMenu(
        [pattern](UIEditAction action) { return pattern.at(static_cast<std::size_t>(action)) == 'x'; },
        anchor);
}

TEST(EditMenu, TheHighlightMovesOverTheEnabledItemsOnlyAndWraps)
{
    struct Case
    {
        const char* enabled;
        // D Down, U Up, H Home, E End.
        std::string moves;
        // The highlight after each move, -1 for none.
        std::vector<int> highlights;
    };
    const Case cases[] = {
        // From none, Down goes to the first and Up to the last.
        {"xxxxx", "D", {0}},
        {"xxxxx", "U", {4}},
        {"xxxxx", "DDDDDD", {0, 1, 2, 3, 4, 0}},
        {"xxxxx", "UUD", {4, 3, 4}},
        // Only Paste and Select All: the dimmed items are passed over both ways.
        {"..x.x", "DDD", {2, 4, 2}},
        {"..x.x", "UUU", {4, 2, 4}},
        {"x.x..", "EH", {2, 0}},
        // A lone item stays highlighted; with none enabled nothing ever is.
        {"....x", "DUDHE", {4, 4, 4, 4, 4}},
        {".....", "DUHE", {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.enabled) + " " + c.moves);
        UIEditMenu menu = menuEnabling(c.enabled);
        EXPECT_FALSE(menu.highlighted());
        std::vector<int> seen;
        for (char move : c.moves) {
            switch (move) {
            case 'D':
                menu.highlightNext();
                break;
            case 'U':
                menu.highlightPrevious();
                break;
            case 'H':
                menu.highlightFirst();
                break;
            default:
                menu.highlightLast();
                break;
            }
            seen.push_back(menu.highlighted() ? static_cast<int>(*menu.highlighted()) : -1);
        }
        EXPECT_EQ(seen, c.highlights);
    }
}

TEST(EditMenu, OnlyAnEnabledItemGivesAnAction)
{
    UIEditMenu menu = menuEnabling(".x..x");
    std::vector<std::string> titles;
    for (const UIEditMenu::Item& item : menu.items()) {
        titles.push_back(item.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Cut", "Copy", "Paste", "Delete", "Select All"}));
    EXPECT_FALSE(menu.highlightedAction());
    EXPECT_FALSE(menu.actionAt(0));
    EXPECT_EQ(menu.actionAt(1), UIEditAction::Copy);
    EXPECT_FALSE(menu.actionAt(5));
    menu.highlightPrevious();
    EXPECT_EQ(menu.highlightedAction(), UIEditAction::SelectAll);
    EXPECT_THROW(UIEditMenu({}, {}), Platform::MissingArgumentError);
}

TEST(EditMenu, LiesByItsAnchorAndInsideTheScreen)
{
    const Device::ApproximateTextMetrics metrics;
    const Device::Rect screen{{0, 0}, {375, 667}};
    const Device::Rect box = menuEnabling("xxxxx").frame(screen, metrics);
    const double width = box.size.width, height = box.size.height;
    struct Case
    {
        Device::Point anchor;
        Device::Point origin;
    };
    const Case cases[] = {
        // Below and right of the point where there is room; on the other side where there is not.
        {{100, 200}, {100, 200}},
        {{370, 200}, {370 - width, 200}},
        {{100, 660}, {100, 660 - height}},
        {{370, 660}, {370 - width, 660 - height}},
        // A point too near an edge for either side (or off the screen): clamped into it.
        {{-50, -50}, {0, 0}},
        {{width / 2, height / 2}, {width / 2, height / 2}},
        {{1000, 1000}, {375 - width, 667 - height}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor.x) + "," + std::to_string(c.anchor.y));
        const UIEditMenu menu = menuEnabling("xxxxx", c.anchor);
        const Device::Rect frame = menu.frame(screen, metrics);
        EXPECT_DOUBLE_EQ(frame.minX(), c.origin.x);
        EXPECT_DOUBLE_EQ(frame.minY(), c.origin.y);
        // Its rows, one an item, and what a point over each finds.
        for (std::size_t i = 0; i < menu.items().size(); ++i) {
            const Device::Rect row = menu.itemFrame(i, screen, metrics);
            EXPECT_EQ(menu.itemAt(row.center(), screen, metrics), i);
        }
        EXPECT_FALSE(menu.itemAt({frame.minX() - 1, frame.minY()}, screen, metrics));
        EXPECT_FALSE(menu.itemAt({frame.minX(), frame.maxY()}, screen, metrics));
    }
}

// A field with text and a label below it on the key window.
class EditMenuWindowTest : public SceneFixture
{
protected:
    EditMenuWindowTest()
    {
        field.setText("hello world");
        field.addAction(UIKit::UIControlEvent::EditingChanged, [this](auto&) { ++edits; });
    }
    ~EditMenuWindowTest() override { Platform::RunLoop::main().runUntilIdle(); }

    void press(KeyPress key) { scene.keyPressed(key); }
    void tap(Device::Point point)
    {
        scene.touchBegan(point);
        scene.touchEnded(point);
    }
    // Which items the open menu enables, as menuEnabling writes them.
    std::string enabled() const
    {
        std::string pattern;
        const Device::ExposedMenu menu = scene.menu().value();
        for (const Device::ExposedMenu::Item& item : menu.items) {
            pattern += item.enabled ? 'x' : '.';
        }
        return pattern;
    }
    Device::Point itemCentre(std::size_t index) const
    {
        return scene.menu().value().items.at(index).frame.center();
    }
    std::string selection() const { return field.editing().selectedText(); }

    UIKit::UITextField& field = add<UIKit::UITextField>({{20, 20}, {335, 34}});
    UIKit::UILabel& label = add<UIKit::UILabel>({{20, 400}, {335, 20}});
    int edits = 0;
};

TEST_F(EditMenuWindowTest, ItsItemsAreEnabledByTheSelectionTheClipboardAndTheText)
{
    struct Case
    {
        const char* text;
        std::size_t anchor;
        std::size_t caret;
        const char* clipboard;
        const char* enabled;
    };
    const Case cases[] = {
        // Nothing selected: nothing to cut, copy or delete; a text to select all of.
        {"hello world", 5, 5, "", "....x"},
        {"hello world", 5, 5, "clip", "..x.x"},
        {"hello world", 0, 5, "", "xx.xx"},
        {"hello world", 11, 6, "clip", "xxxxx"},
        // Everything selected already: Select All would do nothing.
        {"hello world", 0, 11, "clip", "xxxx."},
        // No text: only Paste, and only with something to paste.
        {"", 0, 0, "clip", "..x.."},
        {"", 0, 0, "", "....."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.anchor) + "-" + std::to_string(c.caret) +
                     " clipboard \"" + c.clipboard + "\"");
        ASSERT_TRUE(window.focus(field));
        field.setText(c.text);
        field.select(c.anchor, c.caret);
        display.setClipboard(c.clipboard);
        press(Key::Menu);
        ASSERT_TRUE(scene.menu());
        EXPECT_EQ(enabled(), c.enabled);
        press(Key::Escape);
        EXPECT_FALSE(scene.menu());
    }
}

TEST_F(EditMenuWindowTest, KeysOpenItAtTheCaretAndChooseWithoutTheFieldLosingTheFocus)
{
    ASSERT_TRUE(window.focus(field));
    field.select(0, 5);
    for (const KeyPress opens : {KeyPress{Key::Menu}, KeyPress{Key::F10, Modifiers::Shift}}) {
        SCOPED_TRACE(opens.name());
        press(opens);
        ASSERT_TRUE(scene.menu());
        // Below the caret, with nothing highlighted.
        const Device::Rect caret = field.caretRectOnScreen().value();
        EXPECT_DOUBLE_EQ(scene.menu()->frame.minX(), caret.minX());
        EXPECT_DOUBLE_EQ(scene.menu()->frame.minY(), caret.maxY());
        EXPECT_FALSE(scene.menu()->highlighted);
        EXPECT_EQ(person.focusName(), "entry[0]");
        // The same key closes it again.
        press(opens);
        EXPECT_FALSE(scene.menu());
    }
    press(Key::Menu);
    // While it is open the keys are its own: no typing, no Tab, no editing key reaches the field.
    scene.textInput("typed");
    press(Key::Tab);
    press(Key::BackSpace);
    press({Key::A, Modifiers::Ctrl});
    EXPECT_EQ(field.text(), "hello world");
    EXPECT_EQ(selection(), "hello");
    EXPECT_TRUE(field.isFirstResponder());
    // Return with nothing highlighted chooses nothing.
    press(Key::Return);
    ASSERT_TRUE(scene.menu());
    // Up from none is Select All, the last item; Return does it and closes the menu.
    press(Key::Up);
    EXPECT_EQ(scene.menu()->highlighted, 4u);
    press(Key::Return);
    EXPECT_FALSE(scene.menu());
    EXPECT_EQ(selection(), "hello world");
    // Down from none is the first item, Cut.
    press(Key::Menu);
    press(Key::Down);
    press(Key::Return);
    EXPECT_EQ(display.clipboard(), "hello world");
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(field.isFirstResponder());
}

TEST_F(EditMenuWindowTest, EscapeClosesItDoingNothing)
{
    ASSERT_TRUE(window.focus(field));
    field.select(6, 11);
    press(Key::Menu);
    press(Key::Down);
    press(Key::Escape);
    EXPECT_FALSE(scene.menu());
    EXPECT_EQ(field.text(), "hello world");
    EXPECT_EQ(selection(), "world");
    EXPECT_EQ(display.clipboard(), "");
    // The keys are the field's again.
    press(Key::BackSpace);
    EXPECT_EQ(field.text(), "hello ");
}

TEST_F(EditMenuWindowTest, ASecondaryClickOnTheFieldFocusesItAndOpensTheMenuThere)
{
    const Device::Point click = onPage(60, 37);
    scene.secondaryClick(click);
    ASSERT_TRUE(scene.menu());
    EXPECT_TRUE(field.isFirstResponder());
    EXPECT_EQ(scene.menu()->frame.origin, click);
    // A secondary click off the field closes it and opens none; nor does one on the label.
    scene.secondaryClick(onPage(60, 300));
    EXPECT_FALSE(scene.menu());
    scene.secondaryClick(onPage(60, 410));
    EXPECT_FALSE(scene.menu());
    EXPECT_TRUE(field.isFirstResponder());
}

TEST_F(EditMenuWindowTest, ATouchOnAnEnabledItemChoosesItAndOneElsewhereOnlyCloses)
{
    ASSERT_TRUE(window.focus(field));
    field.select(0, 5);
    scene.secondaryClick(onPage(60, 37));
    // Paste is dimmed: a touch on it does nothing and the menu stays.
    tap(itemCentre(2));
    ASSERT_TRUE(scene.menu());
    // A touch that begins on Copy and ends on another item chooses nothing.
    scene.touchBegan(itemCentre(1));
    scene.touchEnded(itemCentre(3));
    ASSERT_TRUE(scene.menu());
    tap(itemCentre(1));
    EXPECT_FALSE(scene.menu());
    EXPECT_EQ(display.clipboard(), "hello");
    EXPECT_EQ(selection(), "hello");
    // A touch off the menu closes it; the page under it does not get the touch (the caret would
    // have moved to the end).
    scene.secondaryClick(onPage(60, 37));
    tap(onPage(340, 37));
    EXPECT_FALSE(scene.menu());
    EXPECT_EQ(selection(), "hello");
    EXPECT_EQ(edits, 0);
}

TEST_F(EditMenuWindowTest, ThePointerHighlightsAnItemThatCanBeChosenAndKeysGoOnFromIt)
{
    ASSERT_TRUE(window.focus(field));
    field.select(0, 5);
    press(Key::Menu);
    // Over Paste (dimmed) and off the menu nothing changes; over Copy it is highlighted.
    scene.pointerMoved(itemCentre(2));
    scene.pointerMoved(onPage(340, 300));
    EXPECT_FALSE(scene.menu()->highlighted);
    scene.pointerMoved(itemCentre(1));
    EXPECT_EQ(scene.menu()->highlighted, 1u);
    scene.pointerMoved(onPage(340, 300));
    EXPECT_EQ(scene.menu()->highlighted, 1u);
    // Down goes on from it, past Paste, to Delete.
    press(Key::Down);
    press(Key::Return);
    EXPECT_EQ(field.text(), " world");
    EXPECT_EQ(display.clipboard(), "");
    // Without a menu the pointer does nothing.
    scene.pointerMoved(onPage(60, 37));
    EXPECT_FALSE(scene.menu());
}

TEST_F(EditMenuWindowTest, ItClosesWhenTheFocusMovesAnAlertComesOrTheAppIsNoLongerActive)
{
    const std::function<void()> closers[] = {
        [this] { field.resignFirstResponder(); },
        [this] { window.presentAlert(std::make_unique<UIKit::UIAlertController>("Alert", "Now")); },
        [this] { window.applicationDidChangeActivity(false); },
    };
    for (const auto& close : closers) {
        ASSERT_TRUE(window.focus(field));
        press(Key::Menu);
        ASSERT_TRUE(scene.menu());
        close();
        EXPECT_FALSE(scene.menu());
        if (window.visibleAlert() != nullptr) {
            // Nor does it open over the alert.
            press(Key::Menu);
            scene.secondaryClick(onPage(60, 37));
            EXPECT_FALSE(scene.menu());
            window.dismissAlert();
        }
    }
}

TEST_F(EditMenuWindowTest, ItIsDrawnOverThePageInPlaceOfTheFocusRingItsHighlightInTheTintAndDimmedItemsGrey)
{
    ASSERT_TRUE(window.focus(field));
    field.select(0, 5);
    press(Key::Menu);
    press(Key::Down);
    RecordingCanvas canvas;
    scene.draw(canvas);
    const struct
    {
        const char* title;
        Device::Color color;
    } items[] = {
        {"Cut", UIKit::Palette::white},
        {"Copy", UIKit::Palette::text},
        {"Paste", UIKit::Palette::placeholder},
        {"Select All", UIKit::Palette::text},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.title);
        const std::vector<RecordingCanvas::Call> drawn = canvas.texts(item.title);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(channels(drawn[0].color), channels(item.color));
        // Inside the menu's box.
        EXPECT_TRUE(scene.menu()->frame.contains(drawn[0].rect.origin));
    }
    const std::vector<RecordingCanvas::Call> fills = canvas.of("fillRoundedRect");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(channels(fills.back().color), channels(UIKit::Palette::tint));
    EXPECT_TRUE(fills.back().rect.contains(itemCentre(0)));
    // Over the page: after the field's own text.
    const auto drawnAt = [&](const std::string& text) {
        return std::find_if(canvas.calls.begin(), canvas.calls.end(),
                            [&](const auto& call) { return call.text == text; }) -
               canvas.calls.begin();
    };
    EXPECT_LT(drawnAt("hello world"), drawnAt("Cut"));
    // The keys go to the menu: the field shows no focus ring meanwhile.
    EXPECT_TRUE(canvas.of("drawFocusRing").empty());
    // Closed, it is drawn no more, and the ring is back.
    press(Key::Escape);
    RecordingCanvas after;
    scene.draw(after);
    EXPECT_TRUE(after.texts("Select All").empty());
    EXPECT_EQ(after.of("drawFocusRing").size(), 1u);
}

} // namespace
