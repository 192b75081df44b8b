// The published tree over the real app in this process, read and operated through ATK as
// atk-bridge does for AT-SPI's clients (no bus here): what it shows, what it tells, and that what
// a client asks is done the way a person's input is.
#include "../app/LaunchedApp.h"

#include "core/AsyncVoid.h"
#include "core/Locale.h"
#include "core/RunLoop.h"
#include "device/HeadlessDisplay.h"
#include "device/Person.h"
#include "device/accessibility/AccessibleTree.h"
#include "device/accessibility/AtkToolkit.h"
#include "forms/Entry.h"
#include "forms/FindByName.h"
#include "forms/Label.h"
#include "forms/Slider.h"
#include "uikit/WindowScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Device::AccessibleTree;

// ATK keeps ownership of the name, so it is not freed. It may be null, which std::string cannot be
// built from.
std::string nameOf(AtkObject* object)
{
    const char* name = atk_object_get_name(object);
    return name != nullptr ? name : "";
}

// An end offset of -1 asks for the text up to its end. The string returned is the caller's to
// free, and g_free accepts null.
std::string textOf(AtkObject* object)
{
    gchar* text = atk_text_get_text(ATK_TEXT(object), 0, -1);
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

// The state set comes with a reference of its own, which has to be dropped after the test or it
// leaks.
bool has(AtkObject* object, AtkStateType state)
{
    AtkStateSet* states = atk_object_ref_state_set(object);
    const bool contained = atk_state_set_contains_state(states, state);
    g_object_unref(states);
    return contained;
}

// A child, held by the test as a client holds it.
struct Child
{
    AtkObject* object;
    // ATK hands over a reference with the child, or null when there is no child at that index; the
    // destructor gives the reference back.
    explicit Child(AtkObject* parent, int index) : object(atk_object_ref_accessible_child(parent, index)) {}
    ~Child()
    {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
    // A copy would drop the same reference a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Lets a Child be passed where a function takes an AtkObject*. ATK's cast macros apply a
    // C-style cast to another pointer type, which a class does not convert to, so they are given
    // .object.
    operator AtkObject*() const { return object; }
};

// Launches the app, publishes its key window through a scene and a headless display, and reads the
// result as a client. Tests ask through ATK, call settle() so that the request is carried out and
// published, then compare the tree with the page's own elements.
class AccessibleTreeTest : public testing::Test
{
protected:
    AtkObject* frame() { return tree_.frame().atk(); }
    AtkObject* panel() { return panel_.object; }
    // The page's elements in order: three entries, the label, the slider, the button.
    AtkObject* element(int index) { return tree_.frame().children().at(0)->children().at(index)->atk(); }
    // Runs what the client asked, as the run loop does, and brings the tree in step, as the
    // window's wait does before it sleeps.
    void settle()
    {
        // The order matters: the run loop carries out the request first, and sync() then publishes
        // what it changed. The other way round the tree would still show the state before the
        // request.
        LaunchedApp::settle();
        tree_.sync();
    }
    // Reads the page's own element and not the tree, so a test can tell whether a request reached
    // the app.
    Platform::Ptr<Forms::Entry> entry(const char* name)
    {
        return Forms::FindByName<Forms::Entry>(&app_.page(), name);
    }

    // Members are built in this order and destroyed in reverse: the tree needs the app, the scene
    // and the display, and the panel's reference is dropped before the tree goes.
    LaunchedApp app_;
    // The scene's lifecycle requests go nowhere; a test that needs one hands it to the application
    // directly.
    UIKit::WindowScene scene_{[](Device::LifecycleRequest) {}};
    Device::HeadlessDisplay display_;
    AccessibleTree tree_{scene_, display_, "TavreliOS"};
    Child panel_{tree_.frame().atk(), 0};
    // Counts handlers already running before the test, so that tests compare against this number
    // and not against zero.
    std::size_t runningBefore_ = Platform::AsyncVoid::running();
};

TEST_F(AccessibleTreeTest, ThePageReadsAsAFrameAndAPanelOfItsElementsInOrder)
{
    EXPECT_EQ(atk_object_get_role(tree_.application().atk()), ATK_ROLE_APPLICATION);
    EXPECT_EQ(nameOf(tree_.application().atk()), "TavreliOS");
    EXPECT_EQ(atk_object_get_role(frame()), ATK_ROLE_FRAME);
    EXPECT_EQ(nameOf(frame()), "TavreliOS");
    ASSERT_EQ(atk_object_get_n_accessible_children(frame()), 1);
    EXPECT_EQ(atk_object_get_role(panel()), ATK_ROLE_PANEL);
    EXPECT_EQ(atk_object_get_parent(panel()), frame());

    // The label's name is the text it shows, and the slider has an empty name, which is why later
    // event lines about the slider end in "on ".
    const std::vector<std::pair<AtkRole, std::string>> expected = {
        {ATK_ROLE_ENTRY, "First"}, {ATK_ROLE_ENTRY, "Second"}, {ATK_ROLE_ENTRY, "Third"},
        {ATK_ROLE_LABEL, "0.00"},  {ATK_ROLE_SLIDER, ""},      {ATK_ROLE_PUSH_BUTTON, "Show alert"},
    };
    // An ASSERT, because the loop below would otherwise use children that are not there.
    ASSERT_EQ(atk_object_get_n_accessible_children(panel()), static_cast<gint>(expected.size()));
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        Child child(panel(), i);
        EXPECT_EQ(atk_object_get_role(child), expected[i].first) << i;
        EXPECT_EQ(nameOf(child), expected[i].second) << i;
        EXPECT_EQ(atk_object_get_index_in_parent(child), i);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ATK_IS_EDITABLE_TEXT(element(i)) && ATK_IS_TEXT(element(i)));
        EXPECT_TRUE(has(element(i), ATK_STATE_EDITABLE) && has(element(i), ATK_STATE_FOCUSABLE));
        EXPECT_EQ(textOf(element(i)), "");
    }
    EXPECT_EQ(textOf(element(3)), "0.00");
    EXPECT_FALSE(has(element(3), ATK_STATE_FOCUSABLE));

    // The range is a copy made for the caller, who frees it.
    AtkRange* range = atk_value_get_range(ATK_VALUE(element(4)));
    EXPECT_EQ(atk_range_get_lower_limit(range), 0);
    EXPECT_EQ(atk_range_get_upper_limit(range), 1);
    atk_range_free(range);
    // A hundredth of the range 0 to 1, finer than the tenth that the slider's increment and
    // decrement actions move it.
    EXPECT_DOUBLE_EQ(atk_value_get_increment(ATK_VALUE(element(4))), 0.01);
    EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(element(5))), 1);
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(element(5)), 0), "click");
}

TEST_F(AccessibleTreeTest, TheSlidersValueSetIsADragWhoseHandlerFormatsTheReadout)
{
    atk_value_set_value(ATK_VALUE(element(4)), 0.5);
    // Read before settle(), so the old text shows that the request was queued and not done inside
    // the ATK call.
    EXPECT_EQ(textOf(element(3)), "0.00") << "done on the run loop's next turn, as input is";
    settle();
    EXPECT_EQ(textOf(element(3)), "0.50");
    gdouble value = 0;
    gchar* text = nullptr;
    // The value and its text come back together; the text is allocated for the caller.
    atk_value_get_value_and_text(ATK_VALUE(element(4)), &value, &text);
    EXPECT_EQ(value, 0.5);
    EXPECT_STREQ(text, "0.50") << "the readout's text";
    g_free(text);
    // The page's own slider has moved as well, not only the published value.
    EXPECT_EQ(Forms::FindByName<Forms::Slider>(&app_.page(), "readoutSlider")->Value(), 0.5);

    // Increment and decrement are the slider's own steps, a tenth of its range.
    atk_action_do_action(ATK_ACTION(element(4)), 0);
    settle();
    EXPECT_EQ(textOf(element(3)), "0.60");
    // Two requests are queued before one settle(), and both must count: 0.60 less two tenths is
    // 0.40.
    atk_action_do_action(ATK_ACTION(element(4)), 1);
    atk_action_do_action(ATK_ACTION(element(4)), 1);
    settle();
    EXPECT_EQ(textOf(element(3)), "0.40");
}

// Follows one text through three edits: "Grüße", then "XY" put in at 3 gives "GrüXYße", then
// characters 1 to 4 taken out ("rüX") leave "GYße". The ü takes two bytes, so counting bytes in
// the deletion would have left "GXYße" instead.
TEST_F(AccessibleTreeTest, TextSetInsertedAndDeletedIsTheEntrysOwnEditInCharacters)
{
    std::vector<std::string> changes;
    // Records each change the entry reports, so the list compared below shows one event for each
    // edit, in order.
    entry("secondEntry")->TextChanged.Subscribe([&](const auto&, const Forms::TextChangedEventArgs& e) {
        changes.push_back(e.NewTextValue().value_or(""));
    });
    AtkEditableText* second = ATK_EDITABLE_TEXT(element(1));
    atk_editable_text_set_text_contents(second, "Grüße");
    settle();
    gint at = 3;
    // The length 2 is in bytes, while the position is in characters and is written back by the
    // call.
    atk_editable_text_insert_text(second, "XY", 2, &at);
    // 3 plus the two characters inserted; it is set before settle(), when the insertion itself is
    // still waiting.
    EXPECT_EQ(at, 5) << "the position after the insertion, in characters";
    settle();
    atk_editable_text_delete_text(second, 1, 4);
    settle();
    EXPECT_EQ(entry("secondEntry")->Text(), "GYße");
    EXPECT_EQ(textOf(element(1)), "GYße");
    EXPECT_EQ(changes, (std::vector<std::string>{"Grüße", "GrüXYße", "GYße"}));
    EXPECT_EQ(atk_text_get_caret_offset(ATK_TEXT(element(1))), 1) << "the caret after the deletion";
    // The neighbouring entry must not have received the edits.
    EXPECT_EQ(entry("firstEntry")->Text().value_or(""), "");
}

// Sets the first entry's text as a client does, and lets it be done.
class AccessibleTextTest : public AccessibleTreeTest
{
protected:
    AtkText* first() { return ATK_TEXT(element(0)); }
    void setText(const char* text)
    {
        atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(element(0)), text);
        settle();
    }
};

// One row of the table below: what to ask and the run expected. The end offset is exclusive, and
// side has no effect on the rows that ask for a granularity, since that call has no before or
// after form.
struct Around
{
    const char* text;
    int kind; // an AtkTextBoundary, or -1 - granularity for get_string_at_offset
    gint offset;
    Device::AccessibleText::Side side;
    gint start;
    gint end;
    const char* expected;
};

TEST_F(AccessibleTextTest, TheRunsAroundAnOffsetAreCountedInCharactersForEveryBoundary)
{
    // Twenty characters. Words start at 0, 6, 13 and 17 and end at 5, 11, 16 and 20; the second
    // sentence starts at 13.
    const char* sentences = "Hello world. Bye now";
    // Five code points that read as three characters: an e with its accent at 0 to 2, t at 2 to 3,
    // and again an e with its accent at 3 to 5.
    const char* marks = "e\u0301te\u0301";
    // Seven code points: a, then three people held together by two joiners at 1 to 6, then b. An
    // offset anywhere inside the joined emoji must give the whole of it.
    const char* family = "a\U0001F468\u200D\U0001F469\u200D\U0001F467b";
    using Side = Device::AccessibleText::Side;
    const auto at = Side::At, before = Side::Before, after = Side::After;
    // Boundaries are zero or more, so granularities are folded below zero: 0 becomes -1 and 1
    // becomes -2. Applying the same formula again gives the granularity back.
    const auto granularity = [](AtkTextGranularity g) { return -1 - static_cast<int>(g); };
    // Start boundaries keep what follows a word, so offset 7 gives "world. " at 6 to 13; end
    // boundaries keep what precedes it, so it gives " world" at 5 to 11. Offset 20 is the end of
    // the text and gives an empty character run there, and offsets outside the text are brought to
    // its nearest end. The kinds 99 and -1 - 5 are none that ATK defines and give an empty run at
    // 0.
    const std::vector<Around> cases = {
        {sentences, ATK_TEXT_BOUNDARY_CHAR, 0, at, 0, 1, "H"},
        {sentences, ATK_TEXT_BOUNDARY_CHAR, 20, at, 20, 20, ""},
        {sentences, ATK_TEXT_BOUNDARY_CHAR, 20, before, 19, 20, "w"},
        {sentences, ATK_TEXT_BOUNDARY_CHAR, 0, after, 1, 2, "e"},
        {sentences, ATK_TEXT_BOUNDARY_WORD_START, 2, at, 0, 6, "Hello "},
        {sentences, ATK_TEXT_BOUNDARY_WORD_START, 7, at, 6, 13, "world. "},
        {sentences, ATK_TEXT_BOUNDARY_WORD_START, 7, before, 0, 6, "Hello "},
        {sentences, ATK_TEXT_BOUNDARY_WORD_START, 7, after, 13, 17, "Bye "},
        {sentences, ATK_TEXT_BOUNDARY_WORD_START, 20, at, 17, 20, "now"},
        {sentences, ATK_TEXT_BOUNDARY_WORD_START, -5, at, 0, 6, "Hello "},
        {sentences, ATK_TEXT_BOUNDARY_WORD_END, 2, at, 0, 5, "Hello"},
        {sentences, ATK_TEXT_BOUNDARY_WORD_END, 7, at, 5, 11, " world"},
        {sentences, ATK_TEXT_BOUNDARY_WORD_END, 7, after, 11, 16, ". Bye"},
        {sentences, ATK_TEXT_BOUNDARY_WORD_END, 7, before, 0, 5, "Hello"},
        {sentences, ATK_TEXT_BOUNDARY_SENTENCE_START, 3, at, 0, 13, "Hello world. "},
        {sentences, ATK_TEXT_BOUNDARY_SENTENCE_START, 3, after, 13, 20, "Bye now"},
        {sentences, ATK_TEXT_BOUNDARY_SENTENCE_START, 15, before, 0, 13, "Hello world. "},
        {sentences, ATK_TEXT_BOUNDARY_SENTENCE_END, 3, at, 0, 12, "Hello world."},
        {sentences, ATK_TEXT_BOUNDARY_SENTENCE_END, 14, at, 12, 20, " Bye now"},
        {sentences, ATK_TEXT_BOUNDARY_LINE_START, 5, at, 0, 20, sentences},
        {sentences, ATK_TEXT_BOUNDARY_LINE_END, 20, at, 0, 20, sentences},
        {sentences, ATK_TEXT_BOUNDARY_LINE_START, 5, after, 20, 20, ""},
        {sentences, 99, 5, at, 0, 0, ""},
        {sentences, granularity(ATK_TEXT_GRANULARITY_WORD), 7, at, 6, 13, "world. "},
        {sentences, granularity(ATK_TEXT_GRANULARITY_SENTENCE), 14, at, 13, 20, "Bye now"},
        {sentences, granularity(ATK_TEXT_GRANULARITY_PARAGRAPH), 14, at, 0, 20, sentences},
        {sentences, -1 - 5, 3, at, 0, 0, ""},
        {sentences, granularity(ATK_TEXT_GRANULARITY_CHAR), G_MAXINT, at, 20, 20, ""},
        {marks, ATK_TEXT_BOUNDARY_CHAR, 1, at, 0, 2, "e\u0301"},
        {marks, ATK_TEXT_BOUNDARY_CHAR, 2, at, 2, 3, "t"},
        {marks, ATK_TEXT_BOUNDARY_CHAR, 2, before, 0, 2, "e\u0301"},
        {marks, ATK_TEXT_BOUNDARY_CHAR, 2, after, 3, 5, "e\u0301"},
        {marks, ATK_TEXT_BOUNDARY_WORD_START, 4, at, 0, 5, marks},
        {family, ATK_TEXT_BOUNDARY_CHAR, 3, at, 1, 6, "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {family, ATK_TEXT_BOUNDARY_CHAR, 3, after, 6, 7, "b"},
        {family, granularity(ATK_TEXT_GRANULARITY_CHAR), 5, at, 1, 6,
         "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
    };
    for (const Around& c : cases) {
        setText(c.text);
        // No row expects -7, so an output that the call leaves unset shows up as a failure.
        gint start = -7, end = -7;
        gchar* got = nullptr;
        // A negative kind is a granularity and goes to the newer call; the rest choose among the
        // three boundary calls by side.
        if (c.kind < 0) {
            got = atk_text_get_string_at_offset(first(), c.offset,
                                                static_cast<AtkTextGranularity>(-1 - c.kind), &start, &end);
        } else {
            const auto boundary = static_cast<AtkTextBoundary>(c.kind);
            got = c.side == at ? atk_text_get_text_at_offset(first(), c.offset, boundary, &start, &end)
                  : c.side == before
                      ? atk_text_get_text_before_offset(first(), c.offset, boundary, &start, &end)
                      : atk_text_get_text_after_offset(first(), c.offset, boundary, &start, &end);
        }
        // Names the row in a failure message, since the rows share the same checks.
        const std::string where = std::string(c.text) + " kind " + std::to_string(c.kind) + " at " +
                                  std::to_string(c.offset) + " side " +
                                  std::to_string(static_cast<int>(c.side));
        EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end)) << where;
        EXPECT_STREQ(got, c.expected) << where;
        // Whichever call was made, the string it returned belongs to the test.
        g_free(got);
    }
}

// Checks that neither a wrong length nor a wrong position reaches past the string or the entry's
// text. Each row starts again from "xy".
TEST_F(AccessibleTextTest, InsertedTextIsBoundedByTheStringAndTheEntry)
{
    struct Insertion
    {
        const char* string;
        gint length;
        gint position;
        const char* expected;
        gint after;
    };
    // A length beyond the string stops at its end, so "AB" with 64 inserts two characters; -1
    // takes the whole string and 0 nothing. Positions are clamped: the largest goes to the end, 2,
    // and the smallest to 0. In "Aé" two bytes cut the é in half, so only the A goes in and the
    // position moves from 2 to 3.
    const std::vector<Insertion> cases = {
        {"AB", 64, 0, "ABxy", 2},     {"AB", 100000, 0, "ABxy", 2}, {"AB", 2000000000, 1, "xABy", 3},
        {"Z", 1, G_MAXINT, "xyZ", 3}, {"Z", 1, G_MININT, "Zxy", 1}, {"A\u00e9", 2, 2, "xyA", 3},
        {"AB", -1, 1, "xABy", 3},     {"AB", 0, 1, "xy", 1},
    };
    for (const Insertion& c : cases) {
        setText("xy");
        // A copy, because the call overwrites it with the position after the insertion.
        gint position = c.position;
        atk_editable_text_insert_text(ATK_EDITABLE_TEXT(element(0)), c.string, c.length, &position);
        settle();
        EXPECT_EQ(entry("firstEntry")->Text().value_or(""), c.expected) << c.string << " " << c.length;
        EXPECT_EQ(position, c.after) << c.string << " " << c.length << " at " << c.position;
    }
}

TEST_F(AccessibleTextTest, CaretAndSelectionsAreSetAsAPersonSetsThem)
{
    setText("Hello world");
    // The view that the tree publishes, read directly, so the selection is checked in the app and
    // not only in what ATK reports.
    const Device::ExposedView& field = *tree_.frame().children()[0]->children()[0]->view();
    EXPECT_TRUE(atk_text_set_caret_offset(first(), 3));
    settle();
    EXPECT_EQ(atk_text_get_caret_offset(first()), 3);
    EXPECT_EQ(field.selectedText(), "");

    // Characters 6 to 11 of "Hello world", the end not included, are "world".
    EXPECT_TRUE(atk_text_add_selection(first(), 6, 11));
    settle();
    EXPECT_EQ(field.selectedText(), "world");
    EXPECT_EQ(atk_text_get_n_selections(first()), 1);
    gint start = -1, end = -1;
    gchar* text = atk_text_get_selection(first(), 0, &start, &end);
    EXPECT_STREQ(text, "world");
    EXPECT_EQ(std::pair(start, end), std::pair(6, 11));
    g_free(text);

    // Selection 0 is replaced by the new range, not added to.
    EXPECT_TRUE(atk_text_set_selection(first(), 0, 0, 5));
    settle();
    EXPECT_EQ(field.selectedText(), "Hello");
    EXPECT_FALSE(atk_text_set_selection(first(), 1, 0, 5)) << "an entry has one selection";
    EXPECT_TRUE(atk_text_remove_selection(first(), 0));
    settle();
    EXPECT_EQ(field.selectedText(), "");
    EXPECT_EQ(atk_text_get_n_selections(first()), 0);
    // The outputs still hold 6 and 11 from the earlier call, so finding zeros afterwards proves
    // that they were written although there is no selection.
    text = atk_text_get_selection(first(), 0, &start, &end);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 0)) << "every output is set";

    EXPECT_FALSE(atk_text_set_caret_offset(ATK_TEXT(element(3)), 1)) << "the label has no caret to set";
}

// Checks offsets against places both ways: each character's box lies in the entry, and the middle
// of that box leads back to the same offset.
TEST_F(AccessibleTextTest, CharactersLieInsideTheEntryLeftToRightAndArePointedAt)
{
    setText("Hi there");
    gint ex = 0, ey = 0, ew = 0, eh = 0;
    atk_component_get_extents(ATK_COMPONENT(element(0)), &ex, &ey, &ew, &eh, ATK_XY_SCREEN);
    // The entry's left edge is the bound for the first character; afterwards it is the right edge
    // of the character before.
    gint lastRight = ex;
    for (gint offset = 0; offset < 8; ++offset) {
        gint x = 0, y = 0, w = 0, h = 0;
        atk_text_get_character_extents(first(), offset, &x, &y, &w, &h, ATK_XY_SCREEN);
        EXPECT_TRUE(x >= ex && y >= ey && x + w <= ex + ew && y + h <= ey + eh) << offset;
        EXPECT_GT(w, 0) << offset;
        // The boxes are in whole pixels, so rounding may let neighbours overlap by one.
        EXPECT_GE(x, lastRight - 1) << "left to right, at " << offset;
        lastRight = x + w;
        EXPECT_EQ(atk_text_get_offset_at_point(first(), x + w / 2, y + h / 2, ATK_XY_SCREEN), offset);
    }
    // A point outside the entry belongs to no character and gives -1, not the nearest offset.
    EXPECT_EQ(atk_text_get_offset_at_point(first(), ex - 50, ey - 50, ATK_XY_SCREEN), -1);

    // A range is its characters' span; a range past any text is clamped, computed in one pass.
    AtkTextRectangle range{};
    // The end is exclusive, so the range 0 to 2 covers characters 0 and 1, and its right edge is
    // compared with that of character 1.
    atk_text_get_range_extents(first(), 0, 2, ATK_XY_SCREEN, &range);
    gint x0 = 0, y0 = 0, w0 = 0, h0 = 0, x1 = 0, y1 = 0, w1 = 0, h1 = 0;
    atk_text_get_character_extents(first(), 0, &x0, &y0, &w0, &h0, ATK_XY_SCREEN);
    atk_text_get_character_extents(first(), 1, &x1, &y1, &w1, &h1, ATK_XY_SCREEN);
    EXPECT_NEAR(range.x, x0, 1);
    EXPECT_NEAR(range.x + range.width, x1 + w1, 1);
    AtkTextRectangle whole{};
    // The largest offset stands for the end of the text: the box grows beyond the first two
    // characters but stays within the entry.
    atk_text_get_range_extents(first(), 0, G_MAXINT, ATK_XY_SCREEN, &whole);
    EXPECT_GT(whole.width, range.width);
    EXPECT_LE(whole.x + whole.width, ex + ew);
}

TEST_F(AccessibleTextTest, TheTextIsOneRunOfTheEntrysDefaultAttributes)
{
    setText("Grüße");
    gint start = -1, end = -1;
    // Asked from the middle of the word, the run still covers all five characters, counted as
    // characters although ü and ß take two bytes each.
    AtkAttributeSet* run = atk_text_get_run_attributes(first(), 3, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 5));
    std::map<std::string, std::string> attributes;
    // The set is a linked list of name and value pairs; they are copied into the map because
    // freeing the set frees its strings too.
    for (GSList* item = run; item != nullptr; item = item->next) {
        const auto* attribute = static_cast<AtkAttribute*>(item->data);
        attributes[attribute->name] = attribute->value;
    }
    atk_attribute_set_free(run);
    EXPECT_EQ(attributes["size"], "17");
    EXPECT_EQ(attributes["weight"], "400");
    EXPECT_EQ(attributes["direction"], "ltr");
    EXPECT_EQ(attributes["editable"], "true");
    // Each colour component runs from 0 to 65535, so this is white.
    EXPECT_EQ(attributes["bg-color"], "65535,65535,65535");
    // Only the presence of a text colour is checked, not its value.
    EXPECT_EQ(attributes["fg-color"].empty(), false);

    // Hebrew letters: the direction follows the text that the entry holds, so the same entry now
    // reports rtl.
    setText("\u05e9\u05dc\u05d5\u05dd");
    AtkAttributeSet* hebrew = atk_text_get_default_attributes(first());
    bool rightToLeft = false;
    for (GSList* item = hebrew; item != nullptr; item = item->next) {
        const auto* attribute = static_cast<AtkAttribute*>(item->data);
        // Keeps a match once found, while the loop goes on to the other attributes.
        rightToLeft = rightToLeft ||
                      (std::string(attribute->name) == "direction" && std::string(attribute->value) == "rtl");
    }
    atk_attribute_set_free(hebrew);
    EXPECT_TRUE(rightToLeft);
}

// The locale is changed again before the objects are asked, so they must report the one in force
// when their tree was built. The part after the @ is not in the answer.
TEST_F(AccessibleTreeTest, EveryObjectIsInTheCurrentLocale)
{
    Platform::Locale::setCurrent("de_DE@numbers=latn");
    AccessibleTree german(scene_, display_, "TavreliOS");
    Platform::Locale::setCurrent("");
    EXPECT_STREQ(atk_object_get_object_locale(german.frame().atk()), "de_DE");
    EXPECT_STREQ(atk_object_get_object_locale(german.frame().children().at(0)->children().at(0)->atk()),
                 "de_DE");
}

TEST_F(AccessibleTreeTest, GrabFocusFocusesAControlAsTabDoes)
{
    // True says that the request was accepted; the focus itself moves in settle().
    EXPECT_TRUE(atk_component_grab_focus(ATK_COMPONENT(element(1))));
    settle();
    EXPECT_TRUE(has(element(1), ATK_STATE_FOCUSED));
    EXPECT_TRUE(atk_component_grab_focus(ATK_COMPONENT(element(5))));
    settle();
    EXPECT_TRUE(has(element(5), ATK_STATE_FOCUSED));
    // The focus moves and is not duplicated: the entry loses the state when the button gains it.
    EXPECT_FALSE(has(element(1), ATK_STATE_FOCUSED));
    EXPECT_FALSE(atk_component_grab_focus(ATK_COMPONENT(element(3)))) << "a label takes no focus";
}

// Follows the alert from the click to its dismissal: it appears as a second child of the frame,
// the page's handler stays suspended while it is open, and its button lets the handler finish.
TEST_F(AccessibleTreeTest, TheButtonsClickOpensTheAlertAsAModalDialogWhoseButtonResumesTheHandler)
{
    ASSERT_TRUE(atk_action_do_action(ATK_ACTION(element(5)), 0));
    settle();
    // The page's panel stays as the first child and the dialog comes after it.
    ASSERT_EQ(atk_object_get_n_accessible_children(frame()), 2);
    Child dialog(frame(), 1);
    EXPECT_EQ(atk_object_get_role(dialog), ATK_ROLE_DIALOG);
    EXPECT_EQ(nameOf(dialog), "Alert");
    EXPECT_STREQ(atk_object_get_description(dialog), "") << "the message is read once, as its label";
    EXPECT_TRUE(has(dialog, ATK_STATE_MODAL));
    ASSERT_EQ(atk_object_get_n_accessible_children(dialog), 3);
    // References of the test's own, so that the button can still be asked once the alert is gone.
    Child title(dialog, 0), message(dialog, 1), ok(dialog, 2);
    EXPECT_EQ(textOf(title), "Alert");
    EXPECT_EQ(textOf(message), "You tapped Show alert.");
    EXPECT_EQ(atk_object_get_role(ok), ATK_ROLE_PUSH_BUTTON);
    EXPECT_EQ(nameOf(ok), "OK");
    EXPECT_TRUE(has(ok, ATK_STATE_FOCUSED)) << "the alert holds the keys";
    // Each part its own place, within the dialog.
    gint dx = 0, dy = 0, dw = 0, dh = 0;
    atk_component_get_extents(ATK_COMPONENT(dialog.object), &dx, &dy, &dw, &dh, ATK_XY_WINDOW);
    gint lastBottom = dy;
    // The parts are visited from top to bottom: each must start at or below the bottom of the one
    // before, be smaller than the dialog and end inside it.
    for (AtkObject* part : {title.object, message.object, ok.object}) {
        gint x = 0, y = 0, w = 0, h = 0;
        atk_component_get_extents(ATK_COMPONENT(part), &x, &y, &w, &h, ATK_XY_WINDOW);
        EXPECT_TRUE(y >= lastBottom && h > 0 && h < dh && y + h <= dy + dh) << nameOf(part);
        lastBottom = y + h;
    }

    // The click's coroutine is waiting in DisplayAlert(), which makes one more than before the
    // test.
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_ + 1) << "the handler waits for the alert";

    // Behind the modal alert the page is out of reach, as it is for a finger.
    atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(element(0)), "behind");
    // Were this click let through, a second alert would join the queue; the count below must stay
    // at 1.
    atk_action_do_action(ATK_ACTION(element(5)), 0);
    settle();
    EXPECT_EQ(entry("firstEntry")->Text().value_or(""), "");
    EXPECT_EQ(app_.window().alerts().size(), 1U);

    ASSERT_TRUE(atk_action_do_action(ATK_ACTION(ok.object), 0));
    settle();
    EXPECT_EQ(atk_object_get_n_accessible_children(frame()), 1);
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_) << "the handler finished";
    EXPECT_TRUE(has(ok, ATK_STATE_DEFUNCT)) << "what a client still holds of the alert is defunct";
    // An action on the defunct button is refused, not passed on to whatever is on the screen now.
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(ok.object), 0));
}

// What the tree tells its clients, heard as atk-bridge hears it: through the toolkit's global event
// listeners, one line per signal: its name and detail, its arguments, and the name of the object
// ("state-change:focused=focused,1 on Second").
class AccessibleTreeEventsTest : public AccessibleTreeTest
{
protected:
    AccessibleTreeEventsTest()
    {
        // The toolkit goes in before the listeners, because ATK hands their registration to the
        // installed toolkit.
        Device::AtkToolkit::install(tree_.application().atk());
        for (const char* signal :
             {"TavreliOS:AtkObject:state-change", "TavreliOS:AtkObject:children-changed",
              "TavreliOS:AtkText:text-insert", "TavreliOS:AtkText:text-remove",
              "TavreliOS:AtkText:text-caret-moved", "TavreliOS:AtkValue:value-changed"}) {
            // ATK returns 0 when a listener could not be added.
            EXPECT_NE(atk_add_global_event_listener(&AccessibleTreeEventsTest::hear, signal), 0U) << signal;
        }
        // The list is static and outlives each test, so lines left by an earlier one are dropped.
        heard().clear();
    }
    // Runs before the base class destroys the tree, so the toolkit is gone before the application
    // object it was given.
    ~AccessibleTreeEventsTest() override { Device::AtkToolkit::uninstall(); }

    // Static because hear() is a plain C callback that has no fixture to write to.
    static std::vector<std::string>& heard()
    {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    // Turns one signal into one line. The first value is the object that sent it and goes at the
    // end as its name; the others are the arguments, written by type, with anything that is not a
    // string or a number shown as "object".
    static gboolean hear(GSignalInvocationHint* hint, guint count, const GValue* values, gpointer)
    {
        std::string line = g_signal_name(hint->signal_id);
        if (hint->detail != 0) {
            line += std::string(":") + g_quark_to_string(hint->detail);
        }
        for (guint i = 1; i < count; ++i) {
            const GValue& value = values[i];
            // The first argument follows an equals sign and the later ones a comma.
            line += i == 1 ? "=" : ",";
            if (G_VALUE_HOLDS_STRING(&value)) {
                line += g_value_get_string(&value) != nullptr ? g_value_get_string(&value) : "";
            } else if (G_VALUE_HOLDS_BOOLEAN(&value)) {
                line += std::to_string(g_value_get_boolean(&value));
            } else if (G_VALUE_HOLDS_INT(&value)) {
                line += std::to_string(g_value_get_int(&value));
            } else if (G_VALUE_HOLDS_UINT(&value)) {
                line += std::to_string(g_value_get_uint(&value));
            } else if (G_VALUE_HOLDS_DOUBLE(&value)) {
                // std::to_string gives six decimals, so 0.25 comes as "0.250000" and is cut to
                // "0.25".
                line += std::to_string(g_value_get_double(&value)).substr(0, 4);
            } else {
                line += "object";
            }
        }
        heard().push_back(line + " on " + nameOf(ATK_OBJECT(g_value_get_object(&values[0]))));
        // True keeps the listener connected; GLib removes an emission hook that returns false.
        return true;
    }
};

TEST_F(AccessibleTreeEventsTest, FocusValueTextAndCaretChangesAreTold)
{
    // Focus moves with a person's tap on the first entry, then with Tab.
    Device::Person(scene_).tap(*tree_.frame().children()[0]->children()[0]->view());
    // The tree is brought in step after each input, so that the steps are told one by one.
    tree_.sync();
    scene_.keyPressed({Device::Key::Tab});
    tree_.sync();
    // On a move the old holder is told that it lost the focus before the new one hears that it has
    // it.
    EXPECT_EQ(heard(), (std::vector<std::string>{"state-change:focused=focused,1 on First",
                                                 "state-change:focused=focused,0 on First",
                                                 "state-change:focused=focused,1 on Second"}));
    heard().clear();

    scene_.textInput("ab");
    tree_.sync();
    // The arguments of the insertion are its position, its length and the text.
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"text-insert=0,2,ab on Second", "text-caret-moved=2 on Second"}));
    heard().clear();

    scene_.keyPressed({Device::Key::BackSpace});
    tree_.sync();
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"text-remove=1,1,b on Second", "text-caret-moved=1 on Second"}));
    heard().clear();

    // The readout goes from "0.00" to "0.25". The shared "0." is left alone, so two characters are
    // removed at 2 and two inserted there. The label already has its new name when the removal is
    // heard.
    atk_value_set_value(ATK_VALUE(element(4)), 0.25);
    settle();
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"state-change:focused=focused,0 on Second",
                                        "text-remove=2,2,00 on 0.25", "text-insert=2,2,25 on 0.25",
                                        "value-changed=0.25,0.25 on ", "state-change:focused=focused,1 on "}))
        << "a drag of the slider gives it the focus; the readout's text, the slider's value, then its focus";
    EXPECT_EQ(textOf(element(1)), "a") << "the entry that lost the focus reads as it did";
    heard().clear();

    // Back in the window, a reader is told again what has the focus.
    app_.application().handle(Device::LifecycleRequest::ResignActive);
    tree_.sync();
    // Drops what resigning told, so that only the lines of coming back are counted.
    heard().clear();
    app_.application().handle(Device::LifecycleRequest::BecomeActive);
    tree_.sync();
    // The slider had the focus last and has no name; it must be told exactly once.
    EXPECT_EQ(std::count(heard().begin(), heard().end(), "state-change:focused=focused,1 on "), 1)
        << ::testing::PrintToString(heard());
}

TEST_F(AccessibleTreeEventsTest, TheAlertComesAndGoesAsAChildOfTheFrameWithTheFocus)
{
    atk_action_do_action(ATK_ACTION(element(5)), 0);
    settle();
    // The tap gave the button the focus, which the alert then took: the dialog is in the tree before
    // its button has the focus.
    const std::vector<std::string> shown = heard();
    // The last two lines are read below, so there must be at least two.
    ASSERT_GE(shown.size(), 2U);
    EXPECT_EQ(shown[shown.size() - 2], "children-changed:add=1,object on TavreliOS");
    EXPECT_EQ(shown.back(), "state-change:focused=focused,1 on OK");
    heard().clear();

    // Dismissed through the window and not by a client's click, so the events do not depend on who
    // closed the alert.
    app_.window().dismissAlert();
    settle();
    // The dialog goes (its parts defunct), then the focus comes back to the button.
    const std::vector<std::string> gone = heard();
    ASSERT_GE(gone.size(), 2U);
    EXPECT_EQ(gone.front(), "children-changed:remove=1,object on TavreliOS");
    // The dialog, its title, its message and its button make four; their names are already empty
    // when they are told to be defunct.
    EXPECT_EQ(std::count(gone.begin(), gone.end(), "state-change:defunct=defunct,1 on "), 4);
    EXPECT_EQ(gone.back(), "state-change:focused=focused,1 on Show alert");
}

} // namespace

namespace {

TEST_F(AccessibleTreeEventsTest, TheEditMenuIsAPopupMenuOfItemsWhileOpenTheHighlightedOneFocused)
{
    Device::Person(scene_).tap(*tree_.frame().children()[0]->children()[0]->view());
    scene_.textInput("ab");
    tree_.sync();
    heard().clear();
    // The order some lines come in.
    const auto before = [](const std::string& first, const std::string& second) {
        // A line that was not heard gets the position after the last one. The test below therefore
        // needs both lines to be present, the first one earlier.
        const auto at = [](const std::string& line) {
            return std::find(heard().begin(), heard().end(), line) - heard().begin();
        };
        return at(first) < at(second) && at(second) < static_cast<long>(heard().size());
    };

    scene_.keyPressed({Device::Key::Menu});
    tree_.sync();
    ASSERT_EQ(atk_object_get_n_accessible_children(frame()), 2);
    Child menu(frame(), 1);
    EXPECT_EQ(atk_object_get_role(menu), ATK_ROLE_POPUP_MENU);
    EXPECT_EQ(atk_component_get_layer(ATK_COMPONENT(menu.object)), ATK_LAYER_POPUP);
    EXPECT_TRUE(has(menu, ATK_STATE_FOCUSED)) << "with nothing highlighted the menu has the focus";
    // The entry holds "ab" with nothing selected, and of the five items only the last can be
    // chosen.
    const std::pair<const char*, bool> items[] = {
        {"Cut", false}, {"Copy", false}, {"Paste", false}, {"Delete", false}, {"Select All", true},
    };
    ASSERT_EQ(atk_object_get_n_accessible_children(menu), 5);
    for (int i = 0; i < 5; ++i) {
        Child item(menu, i);
        // Adds the item's title to any failure in this round of the loop.
        SCOPED_TRACE(items[i].first);
        EXPECT_EQ(atk_object_get_role(item), ATK_ROLE_MENU_ITEM);
        EXPECT_EQ(nameOf(item), items[i].first);
        EXPECT_EQ(has(item, ATK_STATE_SENSITIVE), items[i].second);
        EXPECT_EQ(has(item, ATK_STATE_ENABLED), items[i].second);
        EXPECT_FALSE(has(item, ATK_STATE_FOCUSED));
    }
    // The entry lets the focus go, the menu comes into the frame, then takes the focus.
    EXPECT_TRUE(
        before("state-change:focused=focused,0 on First", "children-changed:add=1,object on TavreliOS"));
    // Clients must know the menu before they are told that it has the focus; the menu has no name,
    // so its line ends in "on ".
    EXPECT_TRUE(before("children-changed:add=1,object on TavreliOS", "state-change:focused=focused,1 on "));
    heard().clear();

    // Down goes to the only item that can be chosen: it is selected and has the focus.
    scene_.keyPressed({Device::Key::Down});
    tree_.sync();
    // Held past the closing of the menu, so that it can be seen to become defunct.
    Child selectAll(menu, 4);
    EXPECT_TRUE(has(selectAll, ATK_STATE_FOCUSED));
    EXPECT_TRUE(has(selectAll, ATK_STATE_SELECTED));
    EXPECT_FALSE(has(menu, ATK_STATE_FOCUSED));
    // The menu itself gives up the focus before the item receives it.
    EXPECT_TRUE(before("state-change:focused=focused,0 on ", "state-change:focused=focused,1 on Select All"));
    heard().clear();

    // A client's click on the item chooses it as a person's tap would: the menu goes, and the focus
    // comes back to the entry, which has its text selected.
    ASSERT_TRUE(atk_action_do_action(ATK_ACTION(selectAll.object), 0));
    settle();
    EXPECT_EQ(atk_object_get_n_accessible_children(frame()), 1);
    // The menu's items end with it, even for a client that still holds one.
    EXPECT_TRUE(has(selectAll, ATK_STATE_DEFUNCT));
    EXPECT_TRUE(
        before("children-changed:remove=1,object on TavreliOS", "state-change:focused=focused,1 on First"));
    // Asked of the window and not of the tree: the item did its work on the entry, which stayed
    // first responder while the menu was open.
    EXPECT_EQ(app_.window().firstResponder()->selectedText(), "ab");
}

} // namespace
