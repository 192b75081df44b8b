#include "device/terminal/CellMapping.h"

#include <gtest/gtest.h>

using namespace Device;

namespace {
constexpr Size phone{375, 667};
}

TEST(CellMapping, FitsThePhoneKeepingItsAspectAndCentresIt)
{
    struct Case
    {
        int columns, rows;
        double pointsPerColumn;
        CellRect screen;
    };
    const Case cases[] = {
        {80, 24, 667.0 / 48, {26, 0, 27, 24}},  // height limits
        {100, 40, 667.0 / 80, {27, 0, 45, 40}}, // height limits
        {30, 100, 12.5, {0, 36, 30, 27}},       // width limits
        {375, 334, 1, {0, 0, 375, 334}},        // one point per column
        {1, 1, 375, {0, 0, 1, 1}},              // degenerate, but no empty screen
    };
    for (const Case& c : cases) {
        CellMapping mapping(c.columns, c.rows, phone);
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        EXPECT_DOUBLE_EQ(mapping.pointsPerColumn(), c.pointsPerColumn);
        EXPECT_DOUBLE_EQ(mapping.pointsPerRow(), 2 * c.pointsPerColumn);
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
