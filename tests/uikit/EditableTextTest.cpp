/*
 * Runs an EditableText through short scripts of edits and compares its text, caret and anchor with
 * a marked string. A case is read as before, steps, after: parse splits the marked string, start
 * builds an editor from it, each Step makes one call on that editor, and mark writes the result
 * back in the same notation. What the notation can't show, such as return values, the byte limit
 * of the history and the updates an observer hears, is tested by direct calls further down.
 * Offsets count bytes of UTF-8, not characters.
 */
#include "uikit/EditableText.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using UIKit::EditableText;
using Direction = EditableText::Direction;
using Extent = EditableText::Extent;

namespace {

// Text with the selection marked: '|' is the caret (the active end), '[' the anchor when it differs.
struct Marked
{
    std::string text;
    std::size_t anchor = 0;
    std::size_t caret = 0;
};

// Offsets are taken from the text gathered so far, so the marks themselves don't count: "a[bc|d"
// gives "abcd" with anchor 1 and caret 3. A starting text therefore can't contain '|' or '[' as
// ordinary characters. Typed and pasted text can, because it doesn't pass through here.
Marked parse(const std::string& marked)
{
    Marked out;
    bool anchored = false;
    for (char c : marked) {
        if (c == '|') {
            out.caret = out.text.size();
        } else if (c == '[') {
            out.anchor = out.text.size();
            anchored = true;
        } else {
            out.text += c;
        }
    }
    // Without a '[' nothing is selected, so the anchor has to follow the caret. Left at 0, "ab|"
    // would start with "ab" selected.
    if (!anchored) {
        out.anchor = out.caret;
    }
    return out;
}

// The inverse of parse for an editor's state. An empty selection gets only the '|', which is why
// equal offsets match neither of the two conditions.
std::string mark(const EditableText& edit)
{
    std::string out = edit.text();
    const std::size_t caret = edit.caret(), anchor = edit.anchor();
    // Inserted from the back so that the first offset stays right.
    if (anchor > caret) {
        out.insert(anchor, "[");
    }
    // With anchor 1 and caret 3 on "abcd", this gives "abc|d" and the anchor then "a[bc|d". The
    // other order would push the caret's place one byte to the right.
    out.insert(caret, "|");
    if (anchor < caret) {
        out.insert(anchor, "[");
    }
    return out;
}

// Since setText leaves no history, the first undo of a case can only reach the case's own steps.
EditableText start(const std::string& marked)
{
    const Marked m = parse(marked);
    EditableText edit;
    edit.setText(m.text);
    // The anchor goes first, without extending, and the caret is then extended away from it.
    // Swapped, the selection would cover the same text but have its active end on the wrong side,
    // and the shifted moves would go wrong.
    edit.setCaret(m.anchor, false);
    edit.setCaret(m.caret, true);
    return edit;
}

using Step = std::function<void(EditableText&)>;

Step moveBy(Direction direction, Extent extent, bool extend)
{
    // Captured by value, because the step runs long after the arguments of this call are gone.
    return [=](EditableText& e) { e.move(direction, extent, extend); };
}
Step eraseBy(Direction direction, Extent extent)
{
    return [=](EditableText& e) { e.erase(direction, extent); };
}
// Inserts with the default input, which the undo cases expect to be joined into one step per word.
// Contrast paste, where each call is a step of its own.
Step type(std::string text)
{
    return [=](EditableText& e) { e.insert(text); };
}
Step paste(std::string text)
{
    return [=](EditableText& e) { e.insert(text, EditableText::Input::Paste); };
}

const Step left = moveBy(Direction::Backward, Extent::Character, false);
const Step right = moveBy(Direction::Forward, Extent::Character, false);
const Step shiftLeft = moveBy(Direction::Backward, Extent::Character, true);
const Step shiftRight = moveBy(Direction::Forward, Extent::Character, true);
const Step wordLeft = moveBy(Direction::Backward, Extent::Word, false);
const Step wordRight = moveBy(Direction::Forward, Extent::Word, false);
const Step shiftWordRight = moveBy(Direction::Forward, Extent::Word, true);
// The text is one line, so Line reaches to the very start or end of it.
const Step home = moveBy(Direction::Backward, Extent::Line, false);
const Step shiftHome = moveBy(Direction::Backward, Extent::Line, true);
const Step shiftEnd = moveBy(Direction::Forward, Extent::Line, true);
const Step backspace = eraseBy(Direction::Backward, Extent::Character);
const Step deleteKey = eraseBy(Direction::Forward, Extent::Character);
const Step wordBackspace = eraseBy(Direction::Backward, Extent::Word);
const Step wordDelete = eraseBy(Direction::Forward, Extent::Word);
const Step undo = [](EditableText& e) { e.undo(); };
const Step redo = [](EditableText& e) { e.redo(); };
const Step all = [](EditableText& e) { e.selectAll(); };
// Takes a byte offset, since selectWord picks by position and not from the caret. At 7 in "one two
// three", just after "two", it picks the word before; at 4 in "one  two", between the spaces, it
// picks the run of spaces.
Step word(std::size_t at)
{
    return [=](EditableText& e) { e.selectWord(at); };
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. Only before is parsed; after is compared as a plain string.
struct EditCase
{
    const char* name;
    std::string before;
    std::vector<Step> steps;
    std::string after;
};

// GoogleTest finds this by argument-dependent lookup. Without it, a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class Editing : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(Editing, StepsLeaveTheTextAndTheSelection)
{
    EditableText edit = start(GetParam().before);
    // What a step returns is ignored, so a case may include steps that do nothing, as
    // stopsAtTheEnds does at both ends.
    for (const Step& step : GetParam().steps) {
        step(edit);
    }
    EXPECT_EQ(mark(edit), GetParam().after);
}

// 👨‍👩‍👧 (a ZWJ sequence), e + U+0301, conjoining jamo 한, and the flag 🇫🇷 are each one
// character.
#define FAMILY "\U0001F468\u200D\U0001F469\u200D\U0001F467"
// A macro, like its neighbours, so that it joins adjacent string literals. Two flags in a row are
// four regional indicators that must be paired from the front: one backspace has to leave exactly
// one flag.
#define FLAG "\U0001F1EB\U0001F1F7"
// Three code points of three bytes each, so one move to the right passes nine bytes.
#define HAN "\u1112\u1161\u11AB"

// Some cases traced: leftOverAFamily passes "b" and then the 18-byte family, so X lands at offset
// 1. wordBackspace goes back over ", " and "two" from offset 9 to 4. In controlsAreDropped the
// escape and delete characters vanish but the printable "[2J" stays, and U+0085, a line break,
// becomes a space. In typingIsUndoneAWordAtATime the space closes the first step, so undo takes
// only "yo".
INSTANTIATE_TEST_SUITE_P(
    Cases, Editing,
    ::testing::Values(
        // Moving by characters over clusters.
        EditCase{"leftOverAFamily", "a" FAMILY "b|", {left, left, type("X")}, "aX|" FAMILY "b"},
        EditCase{"backspaceTakesTheWholeFamily", "a" FAMILY "|b", {backspace}, "a|b"},
        EditCase{"deleteTakesBaseAndMark", "|e\u0301x", {deleteKey}, "|x"},
        EditCase{"rightOverAHangulSyllable", "|" HAN "a", {right}, HAN "|a"},
        EditCase{"backspaceTakesAWholeFlag", FLAG FLAG "|", {backspace}, FLAG "|"},
        EditCase{"stopsAtTheEnds", "|ab", {left, backspace, right, right, right, deleteKey}, "ab|"},
        EditCase{"typedMarkJoinsTheCharacterBefore", "e|x", {type("\u0301"), backspace}, "|x"},
        // Words: spaces and punctuation are passed over.
        EditCase{"wordRightOverPunctuation", "|hello, world", {wordRight}, "hello|, world"},
        EditCase{"wordRightTwice", "|hello, world", {wordRight, wordRight}, "hello, world|"},
        EditCase{"wordLeftOverPunctuation", "hello, world|", {wordLeft, wordLeft}, "|hello, world"},
        EditCase{"wordLeftFromInsideAWord", "hello wor|ld", {wordLeft}, "hello |world"},
        EditCase{"wordBackspace", "one two, |three", {wordBackspace}, "one |three"},
        EditCase{"wordDelete", "one| two three", {wordDelete}, "one| three"},
        // Selections.
        EditCase{"shiftExtendsFromTheAnchor", "ab|cd", {shiftRight, shiftRight}, "ab[cd|"},
        EditCase{"shiftBackOverTheAnchor", "ab|cd", {shiftRight, shiftLeft, shiftLeft}, "a|b[cd"},
        EditCase{"shiftHomeAndEnd", "ab|cd", {shiftHome}, "|ab[cd"},
        EditCase{"shiftEndAfterHome", "ab|cd", {home, shiftEnd}, "[abcd|"},
        EditCase{"shiftWordRight", "|one two", {shiftWordRight}, "[one| two"},
        EditCase{"leftCollapsesToTheStart", "a[bc|d", {left}, "a|bcd"},
        EditCase{"rightCollapsesToTheEnd", "a|bc[d", {right}, "abc|d"},
        EditCase{"typingReplacesTheSelection", "a[bc|d", {type("X")}, "aX|d"},
        EditCase{"backspaceTakesTheSelection", "a[bc|d", {backspace}, "a|d"},
        EditCase{"wordDeleteTakesTheSelectionOnly", "a[bc|d ef", {wordDelete}, "a|d ef"},
        EditCase{"selectAll", "ab|c", {all}, "[abc|"},
        EditCase{"selectWordInside", "one two three", {word(5)}, "one [two| three"},
        EditCase{"selectWordJustAfterIt", "one two three", {word(7)}, "one [two| three"},
        EditCase{"selectSpacesBetweenWords", "one  two", {word(4)}, "one[  |two"},
        // Undo and redo.
        EditCase{"typingIsUndoneAWordAtATime",
                 "|",
                 {type("h"), type("i"), type(" "), type("y"), type("o"), undo},
                 "hi |"},
        EditCase{"undoAllTheWords", "|", {type("h"), type("i"), type(" "), type("y"), undo, undo}, "|"},
        EditCase{"aMoveEndsTheTypingStep", "|", {type("a"), type("b"), left, type("c"), undo}, "a|b"},
        EditCase{"redoAfterUndo", "|", {type("a"), type(" "), type("b"), undo, redo}, "a b|"},
        EditCase{"undoBringsBackTheSelection", "a[bc|d", {backspace, undo}, "a[bc|d"},
        EditCase{"aNewEditForgetsRedo", "ab|", {backspace, undo, type("x"), redo}, "abx|"},
        EditCase{"pasteIsOneStep", "ab|", {paste("cd"), paste("ef"), undo}, "abcd|"},
        EditCase{"undoWithNothingToUndo", "ab|", {undo, redo}, "ab|"},
        // One line: breaks and tabs become spaces, other controls go.
        EditCase{"pasteOfLinesAndTabs", "|", {paste("line1\nline2\ttab")}, "line1 line2 tab|"},
        EditCase{"crlfIsOneSpace", "|", {paste("a\r\nb\rc")}, "a b c|"},
        EditCase{"controlsAreDropped", "|", {type("a\x1B[2Jb\x7F\u0085c")}, "a[2Jb c|"},
        EditCase{"badBytesBecomeReplacementCharacters", "|", {type("a\xFF")}, "a\uFFFD|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditableTextTest, SetTextMakesItOneLineWithTheCaretAtTheEndAndNoHistory)
{
    EditableText edit;
    // Gives the history a step, so that the failing undo below shows setText cleared it.
    edit.insert("abc");
    edit.setText("x\ny");
    EXPECT_EQ(mark(edit), "x y|");
    EXPECT_FALSE(edit.undo());
}

TEST(EditableTextTest, ACaretIsPutOnTheNearestCharacterBoundary)
{
    EditableText edit;
    edit.setText("a" FAMILY "b"); // the family spans bytes 1 to 19
    // Offset 4 is 3 bytes from the family's start and 15 from its end, so it goes to 1; 15 is
    // nearer to 19. An offset past the end is held to the length, 1 + 18 + 1 = 20.
    edit.setCaret(4, false);
    EXPECT_EQ(edit.caret(), 1u);
    edit.setCaret(15, false);
    EXPECT_EQ(edit.caret(), 19u);
    edit.setCaret(1000, false);
    EXPECT_EQ(edit.caret(), 20u);
}

TEST(EditableTextTest, EditsSayWhetherTheTextChanged)
{
    EditableText edit;
    edit.setText("ab");
    // The caret is at the end after setText, so there is nothing ahead to erase. The control
    // character below is dropped, which leaves nothing to insert.
    EXPECT_FALSE(edit.erase(Direction::Forward, Extent::Character));
    EXPECT_FALSE(edit.insert(""));
    EXPECT_FALSE(edit.insert("\x01"));
    EXPECT_TRUE(edit.erase(Direction::Backward, Extent::Character));
    EXPECT_TRUE(edit.undo());
    // The refused edits above left no steps behind: only the one real erase could be undone.
    EXPECT_FALSE(edit.undo());
    EXPECT_EQ(edit.selectedText(), "");
    edit.selectAll();
    EXPECT_EQ(edit.selectedText(), "ab");
}

// Each step of replacing the whole text keeps what it removed and what it put in: the history holds
// as many such steps as fit in its bytes, the oldest dropped first, and always the latest one.
TEST(EditableTextTest, TheHistoryIsBoundedByItsBytes)
{
    struct Case
    {
        std::size_t textSize;
        int stepsKept;
    };
    constexpr std::size_t limit = 4000;
    // A step costs twice the text size. At 1000 bytes it takes 2000, so two fill the limit
    // exactly; at 1001 two would need 4004, so one stays; at 4000 a single step is over the limit
    // and is still kept.
    for (const Case c : {Case{limit / 4, 2}, Case{limit / 4 + 1, 1}, Case{limit, 1}}) {
        SCOPED_TRACE(c.textSize);
        EditableText edit(limit);
        edit.setText(std::string(c.textSize, 'a'));
        for (int i = 1; i <= 10; ++i) {
            edit.selectAll();
            // The text runs from 'b' for i = 1 to 'k' for i = 10. Pasting makes each replacement a
            // step of its own.
            edit.insert(std::string(c.textSize, static_cast<char>('a' + i)), EditableText::Input::Paste);
        }
        for (int undone = 1; undone <= c.stepsKept; ++undone) {
            ASSERT_TRUE(edit.undo());
            // The first undo brings back 'j', the second 'i'.
            EXPECT_EQ(edit.text(), std::string(c.textSize, static_cast<char>('a' + 10 - undone)));
        }
        EXPECT_FALSE(edit.undo());
        // What was undone can be redone, all of it.
        for (int redone = 1; redone <= c.stepsKept; ++redone) {
            ASSERT_TRUE(edit.redo());
        }
        EXPECT_EQ(edit.text(), std::string(c.textSize, 'k'));
    }
}

} // namespace

// The observer hears once of each call that changed something, as what it changed, and of nothing
// else: the field it shows refreshes from these alone.
TEST(EditableTextUpdates, EachCallThatChangesSomethingIsToldOnceAsWhatItChanged)
{
    using Update = EditableText::Update;
    struct Case
    {
        const char* what;
        std::function<void(EditableText&)> call;
        std::vector<Update> heard;
    };
    // Each call starts from "ab cd" with the caret at 5, the end. That is why erasing forward is
    // silent, and why replacing the empty range at 1 is still heard as a change of the selection
    // though the text stays the same.
    const Case cases[] = {
        {"set text", [](EditableText& e) { e.setText("x y"); }, {Update::Text}},
        {"move",
         [](EditableText& e) { e.move(Direction::Backward, Extent::Word, true); },
         {Update::Selection}},
        {"caret", [](EditableText& e) { e.setCaret(1, false); }, {Update::Selection}},
        {"select all", [](EditableText& e) { e.selectAll(); }, {Update::Selection}},
        {"select word", [](EditableText& e) { e.selectWord(0); }, {Update::Selection}},
        {"type", [](EditableText& e) { e.insert("z"); }, {Update::Edit}},
        {"type nothing", [](EditableText& e) { e.insert(""); }, {}},
        {"erase", [](EditableText& e) { e.erase(Direction::Backward, Extent::Character); }, {Update::Edit}},
        {"erase at the end", [](EditableText& e) { e.erase(Direction::Forward, Extent::Character); }, {}},
        {"undo nothing", [](EditableText& e) { e.undo(); }, {}},
        {"redo nothing", [](EditableText& e) { e.redo(); }, {}},
        {"replace a range",
         [](EditableText& e) { e.replaceRange(0, 2, "", EditableText::Input::Paste); },
         {Update::Edit}},
        {"replace an empty range with nothing",
         [](EditableText& e) { e.replaceRange(1, 1, "", EditableText::Input::Paste); },
         {Update::Selection}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditableText editing;
        editing.setText("ab cd");
        std::vector<Update> heard;
        // Set only after setText, so that the update from the preparation isn't among those
        // compared.
        editing.setObserver([&heard](Update update) { heard.push_back(update); });
        c.call(editing);
        EXPECT_EQ(heard, c.heard);
    }
    // An undone and a redone edit are edits too.
    EditableText editing;
    // Inserted before anyone listens: the two updates expected below come from undo and redo
    // alone.
    editing.insert("ab");
    std::vector<Update> heard;
    editing.setObserver([&heard](Update update) { heard.push_back(update); });
    editing.undo();
    editing.redo();
    EXPECT_EQ(heard, (std::vector<Update>{Update::Edit, Update::Edit}));
}
