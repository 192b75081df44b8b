// The caches of the window's fonts: bounded by bytes, the least recently used dropped first.
#include "device/window/BoundedCache.h"

#include <gtest/gtest.h>

#include <string>

using Device::BoundedCache;

namespace {

// Room for three of the values below (a one-letter key, 100 bytes, the entry's own overhead).
constexpr std::size_t entry = 1 + 100 + 96;

TEST(BoundedCacheTest, KeepsWhatFitsItsBytesDroppingTheLeastRecentlyUsed)
{
    BoundedCache<int> cache(3 * entry);
    cache.insert("a", 1, 100);
    cache.insert("b", 2, 100);
    cache.insert("c", 3, 100);
    ASSERT_NE(cache.find("a"), nullptr); // a is now the most recent, b the least
    cache.insert("d", 4, 100);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1);
    EXPECT_EQ(*cache.find("c"), 3);
    EXPECT_EQ(*cache.find("d"), 4);
    EXPECT_LE(cache.bytes(), 3 * entry);
}

TEST(BoundedCacheTest, AValueOverTheBudgetIsKeptAloneUntilTheNext)
{
    BoundedCache<std::string> cache(3 * entry);
    cache.insert("a", "small", 100);
    EXPECT_EQ(cache.insert("big", "large", 10 * entry), "large");
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(*cache.find("big"), "large");
    cache.insert("b", "small", 100);
    EXPECT_EQ(cache.find("big"), nullptr);
    EXPECT_EQ(*cache.find("b"), "small");
}

TEST(BoundedCacheTest, InsertingAKeyAgainReplacesItsValueAndItsBytes)
{
    BoundedCache<int> cache(3 * entry);
    cache.insert("a", 1, 100);
    cache.insert("a", 2, 100);
    EXPECT_EQ(*cache.find("a"), 2);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), entry);
}

} // namespace
