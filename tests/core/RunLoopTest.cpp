#include "core/RunLoop.h"

#include <gtest/gtest.h>

#include <vector>

using Platform::RunLoop;

TEST(RunLoop, WorkPostedWhileDispatchingRunsOnALaterTurn)
{
    RunLoop loop;
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        loop.post([&] { order.push_back(3); });
    });
    loop.post([&] { order.push_back(2); });
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
