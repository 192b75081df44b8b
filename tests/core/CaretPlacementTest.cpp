#include "core/CaretPlacement.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Platform::CaretPlacement;

// "a", then a right-to-left ligature of two letters of two bytes each, then "b", drawn left to
// right in that order, 10 wide a letter: the caret between the runs goes with the ligature, which
// is embedded deeper, and inside the ligature in proportion, as do the letters' extents.
TEST(CaretPlacement, GoesWithTheDeeperRunWhereRunsMeetAndAcrossALigatureInProportion)
{
    const std::vector<CaretPlacement::Box> boxes = {
        {5, 6, 30, 40, false, 0}, // in any order
        {0, 1, 0, 10, false, 0},
        {1, 5, 10, 30, true, 1},
    };
    const CaretPlacement placement(boxes, 6);
    const std::vector<std::pair<std::size_t, double>> carets = {{0, 0}, {1, 30}, {3, 20}, {5, 10}, {6, 40}};
    for (const auto& [offset, x] : carets) {
        EXPECT_DOUBLE_EQ(placement.carets()[offset], x) << "before byte " << offset;
    }
    const std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::pair<double, double>>> extents = {
        {{0, 1}, {0, 10}}, {{1, 3}, {20, 30}}, {{3, 5}, {10, 20}}, {{5, 6}, {30, 40}}};
    for (const auto& [bytes, drawn] : extents) {
        EXPECT_EQ(placement.extent(bytes.first, bytes.second), drawn) << "bytes from " << bytes.first;
    }
    EXPECT_EQ(CaretPlacement({}, 0).carets(), std::vector<double>{0});
}
