#include "device/window/ComposeCache.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ComposeCacheTest : public testing::Test
{
protected:
    static mode_t modeOf(const std::string& path)
    {
        struct stat status
        {
        };
        EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 0777;
    }

    TestSupport::TempFolder folder_{"compose-cache-test"};
    const std::string home_ = folder_.path().string();
};

TEST_F(ComposeCacheTest, MakesTheAppsFolderPrivateUnderTheCacheDirectory)
{
    struct Case
    {
        std::string cacheHome; // "" for unset
        std::string expected;  // below home
    };
    for (const auto& [cacheHome, expected] : {
             Case{"", "/.cache/TavreliOS/compose"},
             Case{"relative/cache", "/.cache/TavreliOS/compose"}, // not absolute: ignored
             Case{"ABSOLUTE/xdg/cache", "/xdg/cache/TavreliOS/compose"},
         }) {
        fs::remove_all(home_ + "/.cache");
        fs::remove_all(home_ + "/xdg");
        const std::string given = cacheHome.starts_with("ABSOLUTE") ? home_ + cacheHome.substr(8) : cacheHome;
        auto folder =
            Device::ComposeCache::folder(home_.c_str(), given.empty() ? nullptr : given.c_str(), getuid());
        ASSERT_EQ(folder, home_ + expected) << cacheHome;
        EXPECT_TRUE(fs::is_directory(*folder));
        // Every folder it made is the user's alone; asked again, it gives the same folder.
        for (fs::path made = *folder; made != home_; made = made.parent_path()) {
            EXPECT_EQ(modeOf(made), 0700U) << made;
        }
        EXPECT_EQ(
            Device::ComposeCache::folder(home_.c_str(), given.empty() ? nullptr : given.c_str(), getuid()),
            folder);
    }
}

TEST_F(ComposeCacheTest, LeavesXlibsOwnCacheAndFoldersItCannotUseAlone)
{
    const std::string folder = home_ + "/.cache/TavreliOS/compose";
    // The user's own ~/.compose-cache is what Xlib uses: nothing is made beside it.
    fs::create_directory(home_ + "/.compose-cache");
    EXPECT_EQ(Device::ComposeCache::folder(home_.c_str(), nullptr, getuid()), std::nullopt);
    EXPECT_FALSE(fs::exists(home_ + "/.cache"));
    fs::remove(home_ + "/.compose-cache");

    // A folder that others may write to, or of another user, would let them feed Xlib a cache.
    ASSERT_EQ(Device::ComposeCache::folder(home_.c_str(), nullptr, getuid()), folder);
    chmod(folder.c_str(), 0770);
    EXPECT_EQ(Device::ComposeCache::folder(home_.c_str(), nullptr, getuid()), std::nullopt);
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(Device::ComposeCache::folder(home_.c_str(), nullptr, getuid() + 1), std::nullopt);

    // A file where a folder should be, or no home at all: no cache, and no error.
    fs::remove_all(home_ + "/.cache");
    std::ofstream(home_ + "/.cache") << "in the way";
    EXPECT_EQ(Device::ComposeCache::folder(home_.c_str(), nullptr, getuid()), std::nullopt);
    EXPECT_EQ(Device::ComposeCache::folder(nullptr, nullptr, getuid()), std::nullopt);
    EXPECT_EQ(Device::ComposeCache::folder("relative-home", nullptr, getuid()), std::nullopt);
}

TEST_F(ComposeCacheTest, AChosenCacheAndRootAreLeftToXlib)
{
    // Xlib never reads a cache for root, and a cache the user named is the user's choice.
    const char* givenHome = std::getenv("HOME");
    const std::string savedHome = givenHome ? givenHome : "";
    setenv("HOME", home_.c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    setenv("XCOMPOSECACHE", "/somewhere/chosen", 1);
    Device::ComposeCache::provide();
    EXPECT_STREQ(std::getenv("XCOMPOSECACHE"), "/somewhere/chosen");
    unsetenv("XCOMPOSECACHE");
    Device::ComposeCache::provide();
    if (getuid() == 0) {
        EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
        EXPECT_FALSE(fs::exists(home_ + "/.cache"));
    } else {
        EXPECT_STREQ(std::getenv("XCOMPOSECACHE"), (home_ + "/.cache/TavreliOS/compose").c_str());
    }
    unsetenv("XCOMPOSECACHE");
    setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
