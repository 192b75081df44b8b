/*
 * Tests the key/value properties that an application keeps on disk, mostly by driving a real
 * application through sleep or a direct save and then inspecting the file itself. The fixture
 * points XDG_DATA_HOME at a temporary folder, and NamedApp fixes the application name so that its
 * store lands on the path the fixture computes. Failure cases provoke real system errors (a size
 * limit, a held lock, a read-only folder, a file in the way), then check the log text and that
 * earlier data survives. They change process-wide state such as standard error and limits, so the
 * order of setting and restoring matters.
 */
#include "forms/ApplicationProperties.h"
#include "forms/Application.h"
#include "forms/Forms.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace FormsTests {
namespace {

namespace fs = std::filesystem;

// A private data home for each case, removed afterwards.
class Properties : public testing::Test
{
protected:
    // The variable must be set before a test creates its application, so that the default folder
    // resolves inside home_ and not in the user's own data.
    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
        Forms::Init();
    }
    // Gives the owner bits back before temp_ is destroyed, since a folder left read-only could not
    // be emptied. home_ comes first because looking up folder() needs search permission on it, and
    // the existence check is there because some cases never create the folder.
    void TearDown() override
    {
        fs::permissions(home_, fs::perms::owner_all, fs::perm_options::add);
        if (fs::exists(folder())) {
            fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add);
        }
    }

    fs::path folder() const { return home_ / "props-test"; }
    fs::path file() const { return folder() / "properties"; }
    // A file that cannot be opened reads as empty text, just like an empty file.
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The mask keeps only the read, write and execute bits, so a set-group-ID bit inherited from a
    // parent folder does not disturb comparisons.
    static fs::perms permissionsOf(const fs::path& path)
    {
        return fs::status(path).permissions() & fs::perms::all;
    }
    // Tells a replaced file from a rewritten one: renaming a new file over the old changes the
    // inode number, writing in place keeps it.
    static ino_t inodeOf(const fs::path& path)
    {
        struct stat info
        {
        };
        ::stat(path.c_str(), &info);
        return info.st_ino;
    }
    // Only the properties file may be in the folder: no temporary file left behind.
    std::size_t filesInFolder() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder()), fs::directory_iterator()));
    }

    // Must stay declared before home_, which is initialised from it.
    TestSupport::TempFolder temp_{"forms-properties"};
    const fs::path home_ = temp_.path();
};

// Standard error into a pipe, which the file size limit does not touch (a capture file would be).
class StderrPipe
{
public:
    // Closing the extra write end leaves standard error as the only one, so Finish() can reach end
    // of file. Nothing drains the pipe until then, so the logged text has to fit in the pipe's
    // buffer.
    StderrPipe()
    {
        EXPECT_EQ(::pipe(ends_), 0);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(ends_[1], STDERR_FILENO);
        ::close(ends_[1]);
    }
    // Call once. Restoring standard error closes the last write end; without that, the read loop
    // would block for ever after the logged text.
    std::string Finish()
    {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(ends_[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(ends_[0]);
        return text;
    }

private:
    int ends_[2] = {-1, -1};
    int saved_ = -1;
};

// The name has to match the folder name in Properties::folder().
class NamedApp : public Forms::Application
{
public:
    NamedApp() { SetName("props-test"); }
};

TEST_F(Properties, AnAppThatNeverUsesThemReadsAndWritesNothing)
{
    NamedApp app;
    app.SendSleep();
    app.SendResume();
    app.SendSleep();
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(Properties, LiveUnderTheDataHomeInAFolderNamedAfterTheApp)
{
    Forms::Application app;
    EXPECT_EQ(app.Properties().File(), home_ / app.Name() / "properties");
    // Asking for the path does not load the properties.
    EXPECT_FALSE(app.Properties().IsLoaded());
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Forms::ApplicationProperties::DefaultFolder("x"), fs::path("/home/someone/.local/share/x"));
}

TEST_F(Properties, SleepSavesPrivatelyAndTheyReadBack)
{
    {
        NamedApp app;
        app.Properties().Set("plain", "value");
        // The file separates key from value with a tab and ends each entry with a newline, so
        // these characters survive only if they are escaped, and the backslash too.
        app.Properties().Set("odd\tkey", "line one\nline two \\ done");
        app.SendSleep();
        EXPECT_FALSE(app.Properties().HasUnsavedChanges());
    }
    EXPECT_EQ(permissionsOf(folder()), fs::perms::owner_all);
    EXPECT_EQ(permissionsOf(file()), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(filesInFolder(), 1u);

    // A separate object on the same path, so the values can only come from disk.
    Forms::ApplicationProperties again(file());
    EXPECT_EQ(again.Count(), 2u);
    EXPECT_EQ(again.Get("plain"), "value");
    EXPECT_EQ(again.Get("odd\tkey"), "line one\nline two \\ done");
    EXPECT_EQ(again.Get("absent"), std::nullopt);
}

// What the application stores while it goes to sleep is in the save that follows.
TEST_F(Properties, SleepSavesAfterOnSleep)
{
    class RecordingSleep : public NamedApp
    {
    protected:
        void OnSleep() override { Properties().Set("slept", "yes"); }
    };
    {
        RecordingSleep app;
        app.SendSleep();
        EXPECT_FALSE(app.Properties().HasUnsavedChanges());
    }
    EXPECT_EQ(Forms::ApplicationProperties(file()).Get("slept"), "yes");
}

TEST_F(Properties, SavesOnlyWhenChangedSinceTheLastSave)
{
    NamedApp app;
    app.Properties().Set("k", "1");
    app.SendSleep();
    auto saved = inodeOf(file());
    app.SendSleep();
    app.Properties().Set("k", "1"); // the same value is no change
    app.SendSleep();
    EXPECT_EQ(inodeOf(file()), saved);

    app.Properties().Set("k", "2");
    app.SendSleep();
    EXPECT_NE(inodeOf(file()), saved); // replaced by a rename, never rewritten in place
    EXPECT_THAT(read(file()), testing::HasSubstr("k\t2"));
    // Removing a key counts as a change, so the next sleep saves again, now with no entries.
    EXPECT_TRUE(app.Properties().Remove("k"));
    app.SendSleep();
    EXPECT_EQ(read(file()), "");
}

TEST_F(Properties, AFailedWriteIsLoggedAndKeepsTheOldFile)
{
    NamedApp app;
    app.Properties().Set("k", "old");
    app.SendSleep();
    std::string before = read(file());

    // Even root cannot write past the file size limit.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    // The old text "k\told\n" is 6 bytes and fits; the new entry needs over 100 and does not. Only
    // the soft limit is lowered, so it can be raised again without privileges. With SIGXFSZ
    // ignored, the write returns an error instead of killing the process.
    tiny.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    app.Properties().Set("k", std::string(100, 'n'));
    StderrPipe log;
    app.SendSleep();
    std::string logged = log.Finish();
    ::setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_THAT(logged, testing::HasSubstr("the application properties were not saved"));
    EXPECT_THAT(logged, testing::HasSubstr("cannot write"));
    EXPECT_EQ(read(file()), before);
    EXPECT_EQ(filesInFolder(), 1u);
    EXPECT_TRUE(app.Properties().HasUnsavedChanges());

    // No new Set() is needed: the failed save kept its change pending, and the limit is back to
    // normal.
    app.SendSleep();
    EXPECT_THAT(read(file()), testing::HasSubstr(std::string(100, 'n')));
}

// Another saver holds the folder's lock and never lets go (it was stopped): this save gives up after
// a while instead of waiting for ever, and keeps its changes for the next save.
TEST_F(Properties, ASaverThatHoldsTheLockDoesNotHoldThisOneUpForEver)
{
    NamedApp app;
    app.Properties().Set("k", "old");
    app.SendSleep();
    // flock() locks belong to the open file description, so a second descriptor in this same
    // process conflicts just as another process would. Closing it releases the lock.
    int holder = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    app.Properties().Set("k", "new");
    StderrPipe log;
    EXPECT_FALSE(app.Properties().SaveIfChanged());
    std::string logged = log.Finish();
    ::close(holder);

    EXPECT_THAT(logged,
                testing::HasSubstr("another process has been saving into \"" + folder().string() + "\""));
    EXPECT_EQ(read(file()), "k\told\n");
    EXPECT_TRUE(app.Properties().HasUnsavedChanges());
    EXPECT_TRUE(app.Properties().SaveIfChanged());
    EXPECT_EQ(read(file()), "k\tnew\n");
}

// Root ignores folder permissions, so as root the save runs in a child that became an ordinary user.
TEST_F(Properties, AReadOnlyFolderFailsTheSaveAndKeepsTheOldFile)
{
    constexpr uid_t nobody = 65534;
    {
        NamedApp app;
        app.Properties().Set("k", "old");
        app.SendSleep();
    }
    std::string before = read(file());
    bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // The child must own the whole path, so that the folder's mode alone decides what it may
        // do.
        for (const auto& path : {home_, folder(), file()}) {
            ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0);
        }
    }
    // Without write permission no new file can be created in the folder, yet the old one can still
    // be found and read.
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);

    // 0: refused and logged; 1: saved anyway; 2: refused without the log line.
    auto attempt = [] {
        NamedApp app;
        app.Properties().Set("k", "new");
        StderrPipe log;
        bool saved = app.Properties().SaveIfChanged();
        std::string logged = log.Finish();
        if (saved) {
            return 1;
        }
        return logged.find("cannot create a temporary file") != std::string::npos ? 0 : 2;
    };
    int outcome = -1;
    if (asRoot) {
        // Dropping root cannot be undone, so it happens in a child and the test process keeps its
        // privileges.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, because after setuid() the process may no longer change it.
            // Exit status 3 lies outside the results of attempt(), so a failed switch also fails
            // the test.
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
                ::_exit(3);
            }
            ::_exit(attempt());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        outcome = WEXITSTATUS(status);
    } else {
        outcome = attempt();
    }
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(read(file()), before);
}

TEST_F(Properties, AFolderThatCannotBeMadeFailsTheSave)
{
    // A regular file occupies the folder's path, so creating the folder fails even for root.
    std::ofstream(folder()) << "a file where the folder should be";
    NamedApp app;
    app.Properties().Set("k", "v");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.Properties().SaveIfChanged());
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("cannot create"));
    EXPECT_EQ(read(folder()), "a file where the folder should be");
}

} // namespace
} // namespace FormsTests
