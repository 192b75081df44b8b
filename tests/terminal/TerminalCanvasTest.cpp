#include "device/terminal/TerminalCanvas.h"
#include "core/InvalidOperationError.h"
#include "device/terminal/TerminalTextMetrics.h"

#include <gtest/gtest.h>

using namespace Device;

namespace {

constexpr Color black{0, 0, 0, 255};
constexpr Color white{255, 255, 255, 255};
constexpr Color tint{0, 122, 255, 255};

// A 100 x 40 terminal: 8.3375 points a column, 16.675 a row; the screen from column 27.
class TerminalCanvasTest : public testing::Test
{
protected:
    CellMapping mapping{100, 40, {375, 667}};
    TerminalTextMetrics metrics{mapping};
    CellGrid grid{100, 40};
    TerminalCanvas canvas{grid, mapping, metrics};

    // The cells of one row inside the screen, as text.
    std::string screenRow(int row) const { return grid.rowText(row).substr(27, 45); }
    double column(int c) const { return c * mapping.pointsPerColumn(); }
    double row(int r) const { return r * mapping.pointsPerRow(); }
};

} // namespace

TEST_F(TerminalCanvasTest, MeasuresTextInWholeCells)
{
    Font font{17, FontWeight::Regular};
    Size size = metrics.measure("\xE6\x97\xA5\xE6\x9C\xAC"
                                "ab",
                                font);
    EXPECT_DOUBLE_EQ(size.width, 6 * mapping.pointsPerColumn());
    EXPECT_DOUBLE_EQ(size.height, mapping.pointsPerRow());
    EXPECT_DOUBLE_EQ(metrics.lineHeight({40, FontWeight::Bold}), mapping.pointsPerRow());
}

TEST_F(TerminalCanvasTest, PlacesTextInTheCellsItWasMeasuredFor)
{
    canvas.drawText("Hi \xE6\x97\xA5"
                    "e\xCC\x81!",
                    {column(2), row(3)}, {}, black);
    EXPECT_EQ(grid.rowText(3).substr(27, 14), "  Hi \xE6\x97\xA5"
                                              "e\xCC\x81!  ");
    EXPECT_EQ(grid.at(29, 3).text, U"H");
    EXPECT_EQ(grid.at(32, 3).text, U"\u65E5");
    EXPECT_TRUE(grid.at(33, 3).text.empty()); // the right half of the wide character
    EXPECT_EQ(grid.at(34, 3).text, U"e\u0301");
    EXPECT_EQ(grid.at(29, 3).foreground->blue, 0);
}

TEST_F(TerminalCanvasTest, BoldFontsAreBoldCells)
{
    canvas.drawText("B", {0, 0}, {17, FontWeight::Bold}, black);
    canvas.drawText("r", {column(1), 0}, {}, black);
    EXPECT_TRUE(grid.at(27, 0).bold);
    EXPECT_FALSE(grid.at(28, 0).bold);
}

TEST_F(TerminalCanvasTest, ClipsTranslatesAndRestores)
{
    canvas.save();
    canvas.translate(column(10), row(5));
    canvas.clip({{0, 0}, {column(3), row(1)}});
    canvas.drawText("abcdef", {0, 0}, {}, black);
    canvas.drawText("below", {0, row(1)}, {}, black);
    canvas.restore();
    canvas.drawText("xy", {0, row(5)}, {}, black);

    EXPECT_EQ(screenRow(5).substr(0, 16), "xy        abc   ");
    EXPECT_EQ(screenRow(6).find_first_not_of(' '), std::string::npos);
    EXPECT_THROW(canvas.restore(), Platform::InvalidOperationError);
}

TEST_F(TerminalCanvasTest, NothingIsDrawnOutsideTheScreen)
{
    canvas.drawText("abc", {-column(2), 0}, {}, black);
    canvas.fillRect({{300, 0}, {200, row(1)}}, tint);
    EXPECT_EQ(grid.rowText(0).substr(25, 3), "  c");
    EXPECT_TRUE(grid.at(71, 0).background.has_value());
    EXPECT_FALSE(grid.at(72, 0).background.has_value());
}

TEST_F(TerminalCanvasTest, StrokesAreBoxesOrBracketsWhenTooLow)
{
    canvas.strokeRoundedRect({{0, 0}, {column(4), row(3)}}, 5, 1, black);
    canvas.strokeRoundedRect({{0, row(4)}, {column(4), row(3)}}, 0, 1, black);
    canvas.strokeRoundedRect({{0, row(8)}, {column(4), row(1)}}, 5, 1, black);
    const char* expected[] = {"╭──╮", "│  │", "╰──╯", "    ", "┌──┐", "│  │", "└──┘", "    ", "[  ]"};
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(grid.rowText(r).substr(27, std::string(expected[r]).size()), expected[r]) << "row " << r;
    }
}

TEST_F(TerminalCanvasTest, StrokesOfOneHeightLookAlikeWhereverTheyLand)
{
    // 2.6 rows high: two rows whole, so brackets on the middle row, at every offset into a row.
    for (double offset : {0.0, 0.3, 0.5, 0.8}) {
        CellGrid rows{100, 40};
        TerminalCanvas drawn{rows, mapping, metrics};
        Rect field{{0, row(10) + offset * row(1)}, {column(4), 2.6 * row(1)}};
        drawn.strokeRoundedRect(field, 5, 1, black);
        int middle = mapping.rowAt(field.center().y);
        for (int r = 9; r < 14; ++r) {
            EXPECT_EQ(rows.rowText(r).substr(27, 4), r == middle ? "[  ]" : "    ")
                << "offset " << offset << " row " << r;
        }
    }
    // 3.4 rows high: a box of three rows, inside the cells the rect covers.
    for (double offset : {0.0, 0.3, 0.5, 0.8}) {
        CellGrid rows{100, 40};
        TerminalCanvas drawn{rows, mapping, metrics};
        Rect box{{0, row(10) + offset * row(1)}, {column(4), 3.4 * row(1)}};
        drawn.strokeRoundedRect(box, 5, 1, black);
        CellRect covered = mapping.cells(box);
        int boxRows = 0;
        for (int r = 8; r < 16; ++r) {
            std::string text = rows.rowText(r).substr(27, 3);
            if (text != "   ") {
                EXPECT_TRUE(covered.contains(27, r)) << "offset " << offset << " row " << r;
                ++boxRows;
            }
        }
        EXPECT_EQ(boxRows, 3) << "offset " << offset;
    }
}

TEST_F(TerminalCanvasTest, OpaqueFillsCoverTranslucentOnesTint)
{
    canvas.drawText("abcd", {0, 0}, {}, black);
    canvas.fillRect({{0, 0}, {column(2), row(1)}}, white);
    canvas.fillRect({{0, 0}, {column(4), row(1)}}, {0, 0, 0, 102});
    EXPECT_EQ(screenRow(0).substr(0, 4), "  cd");
    // 40 % black over white, and over the default background, which counts as white.
    EXPECT_EQ(grid.at(27, 0).background->red, 153);
    EXPECT_EQ(grid.at(29, 0).background->red, 153);
    EXPECT_EQ(grid.at(29, 0).text, U"c");
}

TEST_F(TerminalCanvasTest, ThinFillsAreLinesInTheirColour)
{
    canvas.fillRect({{0, row(2)}, {column(4), 2}}, tint);
    canvas.fillRect({{column(6), row(4)}, {1, row(2)}}, black);
    EXPECT_EQ(grid.rowText(2).substr(27, 13), "──── ");
    EXPECT_EQ(grid.at(27, 2).foreground->blue, 255);
    EXPECT_FALSE(grid.at(27, 2).background.has_value());
    EXPECT_EQ(grid.at(33, 4).text, U"│");
    EXPECT_EQ(grid.at(33, 5).text, U"│");
}

TEST_F(TerminalCanvasTest, ACaretLiesBetweenCellsAndNeverHidesACharacter)
{
    // Text and caret from the same origin, a little off the cells' edges as a field's padding is:
    // the caret before the text marks its first character, the one after it is a line.
    double x = column(2) + 0.4 * mapping.pointsPerColumn();
    canvas.drawText("Hi", {x, row(3)}, {}, black);
    canvas.fillRect({{x, row(3)}, {2, row(1)}}, tint);
    canvas.fillRect({{x + column(2), row(3)}, {2, row(1)}}, tint);
    EXPECT_EQ(screenRow(3).substr(0, 8), "  Hi│ ");
    EXPECT_TRUE(grid.at(29, 3).inverse);
    EXPECT_FALSE(grid.at(30, 3).inverse);
    canvas.drawText("J", {x, row(3)}, {}, black);
    EXPECT_FALSE(grid.at(29, 3).inverse);
}

TEST_F(TerminalCanvasTest, OverwritingHalfAWideCharacterBlanksTheOtherHalf)
{
    canvas.drawText("\xE6\x97\xA5\xE6\x9C\xAC", {0, 0}, {}, black);
    canvas.drawText("x", {column(1), 0}, {}, black);
    canvas.drawText("y", {column(2), 0}, {}, black);
    EXPECT_EQ(screenRow(0).substr(0, 4), " xy ");
}

TEST_F(TerminalCanvasTest, ACaretPutsTheCursorBeforeItsCellAndASelectionShowsReversed)
{
    const Font font{17, FontWeight::Regular};
    canvas.fillSelection({{column(3), row(5)}, {column(2), row(1)}}, tint);
    canvas.drawText("abcd", {column(2), row(5)}, font, black);
    // Caret positions in one pass agree with the cells the text took.
    const std::vector<double> carets = metrics.caretPositions("a\xE6\x97\xA5"
                                                              "b",
                                                              {0, 1, 4, 5}, font);
    EXPECT_EQ(carets, (std::vector<double>{0, column(1), column(3), column(4)}));
    EXPECT_FALSE(grid.at(27 + 2, 5).selected);
    EXPECT_TRUE(grid.at(27 + 3, 5).selected) << "the text drawn over a selection keeps it";
    EXPECT_TRUE(grid.at(27 + 4, 5).selected);
    EXPECT_FALSE(grid.at(27 + 5, 5).selected);
    EXPECT_EQ(grid.at(27 + 3, 5).text, U"b");

    EXPECT_FALSE(grid.cursor().has_value());
    canvas.drawCaret({{column(4), row(5)}, {2, row(1)}}, tint, false);
    EXPECT_EQ(grid.cursor(), (CellPosition{27 + 4, 5})) << "shown whatever the blink";
    // Outside the clip, no cursor moves there.
    canvas.clip({{0, 0}, {column(1), row(1)}});
    canvas.drawCaret({{column(9), row(9)}, {2, row(1)}}, tint, true);
    EXPECT_EQ(grid.cursor(), (CellPosition{27 + 4, 5}));
}

// A field on a small terminal: its text is inset from its border by less than half a cell, so that
// the text and the border's bracket would take the same cell.
TEST_F(TerminalCanvasTest, WhatAClipInsideABoxHoldsMovesOffItsLeftSideCaretAndAll)
{
    const Font font{17, FontWeight::Regular};
    const double y = 1.6 * mapping.pointsPerRow(); // the text's row, 2, is the bracket's
    canvas.strokeRoundedRect({{column(2) + 0.5, row(1)}, {column(10), row(2)}}, 5, 1, black);
    canvas.save();
    canvas.clip({{column(2) + 3, row(1)}, {column(9) - 6, row(2)}});
    canvas.fillSelection({{column(2) + 3, y}, {column(1), row(1)}}, tint);
    canvas.drawText("First", {column(2) + 3, y}, font, black);
    canvas.drawCaret({{column(2) + 3, y}, {2, row(1)}}, tint, true);
    canvas.restore();
    EXPECT_EQ(screenRow(2).substr(0, 14), "  [First   ]  ");
    EXPECT_TRUE(grid.at(27 + 3, 2).selected) << "the selection moved with its text";
    EXPECT_EQ(grid.cursor(), (CellPosition{27 + 3, 2})) << "the caret before the first letter";
    // A click on a letter means the point it was drawn for.
    EXPECT_DOUBLE_EQ(grid.shiftAt(27 + 4, 2), column(1));
    EXPECT_DOUBLE_EQ(grid.shiftAt(27 + 2, 2), 0);

    // Restored: drawn outside the box, text takes the cells it always did.
    canvas.drawText("x", {column(2) + 3, row(4)}, font, black);
    EXPECT_EQ(grid.at(27 + 2, 4).text, U"x");
}

// Where the box's inset is less than half a cell on the right too, the clip ends before the
// bracket: a long text never covers it.
TEST_F(TerminalCanvasTest, AClipInsideABoxEndsBeforeItsRightSide)
{
    const Font font{17, FontWeight::Regular};
    canvas.strokeRoundedRect({{column(2) + 0.5, row(1)}, {column(10), row(2)}}, 5, 1, black);
    canvas.clip({{column(2) + 3, row(1)}, {column(10) - 4, row(2)}});
    canvas.drawText("abcdefghijklmn", {column(2) + 3, 1.6 * mapping.pointsPerRow()}, font, black);
    EXPECT_EQ(screenRow(2).substr(0, 14), "  [abcdefgh]  ");
}

// A family emoji is one emoji on some terminals and three on others: drawn as its three parts
// without the joiners it takes the six cells it was measured for on every one.
TEST_F(TerminalCanvasTest, AJoinedSequenceIsDrawnAsItsParts)
{
    const Font font{17, FontWeight::Regular};
    canvas.drawText("\U0001F468\u200D\U0001F469\u200D\U0001F467!\u2764\uFE0F?", {column(0), row(3)}, font,
                    black);
    const std::u32string cells[] = {U"\U0001F468", U"",  U"\U0001F469", U"", U"\U0001F467",
                                    U"",           U"!", U"\u2764",     U"?"};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(grid.at(27 + k, 3).text, cells[k]) << "cell " << k;
    }
}

// A terminal draws cells left to right: a line that runs right to left is drawn reversed, its
// brackets mirrored so that they still open towards what they hold.
TEST_F(TerminalCanvasTest, RightToLeftTextIsDrawnInVisualOrder)
{
    const Font font{17, FontWeight::Regular};
    canvas.drawText("\u05D0(\u05D1)", {column(0), row(3)}, font, black);
    canvas.drawText("ab \u05D0\u05D1 cd", {column(0), row(4)}, font, black);
    EXPECT_EQ(screenRow(3).substr(0, 7), "(\u05D1)\u05D0 ");
    EXPECT_EQ(screenRow(4).substr(0, 11), "ab \u05D1\u05D0 cd ");
}

TEST_F(TerminalCanvasTest, ACaretAfterTheLastCharacterThatShowsStandsOnTheClipsLastCell)
{
    const Font font{17, FontWeight::Regular};
    canvas.clip({{column(2), row(5)}, {column(4), row(1)}});
    canvas.drawText("abcdef", {column(0), row(5)}, font, black);
    canvas.drawCaret({{column(6), row(5)}, {2, row(1)}}, tint, true);
    EXPECT_EQ(screenRow(5).substr(0, 7), "  cdef ");
    EXPECT_EQ(grid.cursor(), (CellPosition{27 + 5, 5}));
    // Further out it is not shown.
    canvas.drawCaret({{column(8), row(5)}, {2, row(1)}}, tint, true);
    EXPECT_EQ(grid.cursor(), (CellPosition{27 + 5, 5}));
}
