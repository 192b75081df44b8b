#include "device/terminal/CellMapping.h"

#include <gtest/gtest.h>

using namespace Device;

namespace {
constexpr Size phone{375, 667};
}

TEST(CellMapping, FitsThePhoneKeepingItsAspectWhileThatLeavesRoomAndCentresIt)
{
    struct Case
    {
        int columns, rows;
        double pointsPerColumn, pointsPerRow;
        CellRect screen;
    };
    const Case cases[] = {
        {100, 40, 667.0 / 80, 667.0 / 40, {27, 0, 45, 40}}, // height limits, the aspect kept
        {30, 100, 12.5, 25, {0, 36, 30, 27}},               // width limits, the aspect kept
        {375, 334, 1, 2, {0, 0, 375, 334}},                 // one point per column
        // Kept, the aspect would leave fewer than 40 columns: the screen takes 40 where there
        // are, all there are where not, and every row.
        {80, 24, 375.0 / 40, 667.0 / 24, {20, 0, 40, 24}},
        {80, 16, 375.0 / 40, 667.0 / 16, {20, 0, 40, 16}},
        {40, 10, 375.0 / 40, 66.7, {0, 0, 40, 10}},
        {20, 6, 375.0 / 20, 667.0 / 6, {0, 0, 20, 6}},
        // Narrow and tall: at most 20 rows' worth of height a row, the aspect kept below that.
        {20, 60, 375.0 / 20, 667.0 / 20, {0, 20, 20, 20}},
        {1, 1, 375, 667, {0, 0, 1, 1}}, // degenerate, but no empty screen
    };
    for (const Case& c : cases) {
        CellMapping mapping(c.columns, c.rows, phone);
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        EXPECT_DOUBLE_EQ(mapping.pointsPerColumn(), c.pointsPerColumn);
        EXPECT_DOUBLE_EQ(mapping.pointsPerRow(), c.pointsPerRow);
        const CellRect& s = mapping.screenCells();
        EXPECT_EQ(s.column, c.screen.column);
        EXPECT_EQ(s.row, c.screen.row);
        EXPECT_EQ(s.columns, c.screen.columns);
        EXPECT_EQ(s.rows, c.screen.rows);
    }
}

TEST(CellMapping, TakesCellsWhoseCentresARectCoversAndOneForThinRects)
{
    CellMapping mapping(100, 40, phone); // 8.3375 points a column, 16.675 a row, screen from column 27
    struct Case
    {
        Rect rect;
        CellRect cells;
    };
    const Case cases[] = {
        {{{0, 0}, {375, 667}}, {27, 0, 45, 40}},
        {{{20, 140}, {335, 40}}, {29, 8, 41, 3}},
        {{{20, 234}, {335, 2}}, {29, 14, 41, 1}}, // a track: the row under its middle
        {{{100, 100}, {0, 0}}, {39, 6, 0, 0}},    // empty stays empty
    };
    for (const Case& c : cases) {
        CellRect cells = mapping.cells(c.rect);
        EXPECT_EQ(cells.column, c.cells.column);
        EXPECT_EQ(cells.row, c.cells.row);
        EXPECT_EQ(cells.columns, c.cells.columns);
        EXPECT_EQ(cells.rows, c.cells.rows);
    }
}

TEST(CellMapping, AClickOnACellTouchesAPointInsideIt)
{
    CellMapping mapping(80, 24, phone);
    for (int column : {26, 40, 52}) {
        for (int row : {0, 11, 23}) {
            Point point = mapping.pointAt(column, row);
            EXPECT_EQ(mapping.columnAt(point.x), column);
            EXPECT_EQ(mapping.rowAt(point.y), row);
        }
    }
}
