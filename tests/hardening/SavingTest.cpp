// Saving the application properties survives a kill at any moment, a full data folder and a
// read-only one: the file is always one complete version, and no temporaries pile up.
#include "SavedVersion.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <sched.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Ended
{
    int status = -1; // the exit status, or -1 when a signal ended it
    std::string out;
};

class SavingApp
{
public:
    // Starts the program with XDG_DATA_HOME at dataHome; its standard error goes to errFile.
    SavingApp(const fs::path& dataHome, const std::vector<std::string>& arguments, const fs::path& errFile)
    {
        std::vector<std::string> environment{"XDG_DATA_HOME=" + dataHome.string()};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "XDG_DATA_HOME=", 14) != 0) {
                environment.emplace_back(*entry);
            }
        }
        std::vector<std::string> argv{SAVING_APP};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int spawned = posix_spawn(&pid_, SAVING_APP, &actions, nullptr, pointers(argv).data(),
                                  pointers(environment).data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = out[0];
        if (spawned != 0) {
            throw std::runtime_error("cannot start " SAVING_APP);
        }
    }
    ~SavingApp()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
    }

    void kill() { ::kill(pid_, SIGKILL); }

    // Reads what the program says until it has said that many saves, or has ended.
    void awaitSaves(long saves)
    {
        while (savesIn(out_text_) < saves && readSome()) {
        }
    }

    // Reads what the two say until one of them has said a save, or both have ended.
    static void awaitASave(SavingApp& one, SavingApp& other)
    {
        bool oneOn = true;
        bool otherOn = true;
        while ((oneOn || otherOn) && savesIn(one.out_text_) == 0 && savesIn(other.out_text_) == 0) {
            // An output that has ended is left out (poll passes over a negative descriptor).
            pollfd fds[] = {{oneOn ? one.out_ : -1, POLLIN, 0}, {otherOn ? other.out_ : -1, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
                return;
            }
            if (fds[0].revents != 0) {
                oneOn = one.readSome();
            }
            if (fds[1].revents != 0) {
                otherOn = other.readSome();
            }
        }
    }

    Ended wait()
    {
        while (readSome()) {
        }
        Ended ended;
        ended.out = std::move(out_text_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return ended;
    }

private:
    static std::vector<char*> pointers(std::vector<std::string>& strings)
    {
        std::vector<char*> result;
        for (auto& string : strings) {
            result.push_back(string.data());
        }
        result.push_back(nullptr);
        return result;
    }

    // One read of the program's output into out_text_; false at its end.
    bool readSome()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n > 0) {
                out_text_.append(buffer, static_cast<std::size_t>(n));
                return true;
            }
            if (n == 0 || errno != EINTR) {
                return false;
            }
        }
    }

    static long savesIn(const std::string& out)
    {
        long saves = out.rfind("saved ", 0) == 0;
        for (std::size_t at = 0; (at = out.find("\nsaved ", at)) != std::string::npos; ++at) {
            ++saves;
        }
        return saves;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string out_text_;
};

std::optional<std::string> contentsOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The saved file read strictly: whole "key<TAB>value" lines, each ending in a newline.
std::optional<std::map<std::string, std::string>> parsed(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        auto tab = text.find('\t', at);
        if (end == std::string::npos || tab == std::string::npos || tab > end) {
            return std::nullopt;
        }
        values[text.substr(at, tab - at)] = text.substr(tab + 1, end - tab - 1);
        at = end + 1;
    }
    return values;
}

std::set<std::string> entriesOf(const fs::path& folder)
{
    std::set<std::string> names;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

// The last "saved N" the program printed, or `otherwise`.
long lastSaved(const std::string& out, long otherwise)
{
    long last = otherwise;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("saved ", 0) == 0) {
            last = std::stol(line.substr(6));
        }
    }
    return last;
}

const std::set<std::string> allowedInTheFolder{"properties", ".properties.saving"};

class Saving : public testing::Test
{
protected:
    void SetUp() override { fs::create_directory(dataHome()); }
    void TearDown() override
    {
        if (mounted_) {
            ::umount2(dataHome().c_str(), MNT_DETACH);
        }
    }

    fs::path dataHome() const { return work_ / "data"; }
    fs::path folder() const { return dataHome() / "saving"; }
    fs::path file() const { return folder() / "properties"; }
    fs::path errFile() const { return work_ / "stderr"; }
    std::string logged() const { return contentsOf(errFile()).value_or(""); }

    Ended run(const std::vector<std::string>& arguments)
    {
        SavingApp app(dataHome(), arguments, errFile());
        return app.wait();
    }

    // The version on disk, checked to be one whole version of the loop: 0 when nothing is saved.
    long versionOnDisk()
    {
        auto text = contentsOf(file());
        if (!text) {
            return 0;
        }
        auto values = parsed(*text);
        if (!values || values->size() != 3 || !values->count("version") || !values->count("writer") ||
            !values->count("payload")) {
            ADD_FAILURE() << "not one complete version (" << text->size() << " bytes)";
            return -1;
        }
        long version = std::stol(values->at("version"));
        EXPECT_EQ(values->at("payload"), payloadFor(version, std::stol(values->at("writer"))))
            << "version " << version << " is mixed or cut";
        return version;
    }

    // Mounts a tmpfs with these options over the data home in a mount namespace of this test's own, so
    // nothing outlives the test; false where this process may not mount.
    bool mountSmallFolder(const std::string& options)
    {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return false;
        }
        mounted_ = ::mount("tmpfs", dataHome().c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted_;
    }

    TestSupport::TempFolder temp_{"tavrel-saving"};
    const fs::path work_ = temp_.path();
    bool mounted_ = false;
};

TEST_F(Saving, AKillAtAnyMomentLeavesTheLastOrTheNextCompleteVersion)
{
    constexpr int kills = 300;
    std::mt19937 random(20261231);
    // A moment of the program's own progress, however fast the machine runs it: after none to a few
    // of its saves, and a random time more, which finds it starting, between saves or in one (each
    // flushes to the disk).
    std::uniform_int_distribution<long> savesFirst(0, 3);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    int leftTemporary = 0;
    int afterASave = 0;
    for (int done = 0; done < kills; ++done) {
        long before = versionOnDisk();
        ASSERT_GE(before, 0);
        SavingApp app(dataHome(), {"loop", "0"}, errFile());
        app.awaitSaves(savesFirst(random));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        app.kill();
        Ended ended = app.wait();
        ASSERT_EQ(ended.status, -1) << "the loop ended by itself: " << logged();
        long reported = lastSaved(ended.out, before);
        afterASave += reported > before;

        long now = versionOnDisk();
        ASSERT_GE(now, 0) << "after kill " << done + 1;
        ASSERT_TRUE(now == reported || now == reported + 1)
            << "after kill " << done + 1 << ": version " << now << " on disk, the last reported save was "
            << reported;
        auto entries = entriesOf(folder());
        for (const auto& name : entries) {
            ASSERT_TRUE(allowedInTheFolder.count(name))
                << "after kill " << done + 1 << ": " << name << " left in the folder";
        }
        leftTemporary += entries.count(".properties.saving");
    }
    std::cout << kills << " kills, " << afterASave << " after at least one save, " << leftTemporary
              << " left the temporary behind (reused by the next save)\n";

    // A save that completes takes the place of whatever a kill left.
    long last = versionOnDisk();
    Ended ended = run({"save", "100"});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.out, "saved\nrunning " + std::to_string(last + 1) + "\n");
    EXPECT_EQ(entriesOf(folder()), std::set<std::string>{"properties"});
}

// With one temporary name, two processes saving into one folder must take turns, or one would
// rename the other's temporary away under it, or into place half written.
TEST_F(Saving, TwoProcessesSavingIntoOneFolderTakeTurns)
{
    std::mt19937 random(31122026);
    std::uniform_int_distribution<int> delayMicroseconds(20000, 80000);
    long saves = 0;
    for (int round = 1; round <= 20; ++round) {
        long before = versionOnDisk();
        ASSERT_GE(before, 0);
        SavingApp first(dataHome(), {"loop", "0"}, errFile());
        SavingApp second(dataHome(), {"loop", "1"}, work_ / "stderr-second");
        // One of them saving, however slowly the machine starts them, then a short while of both at
        // it: in a long one, a saver that never yields would hold the other off the folder until
        // that one's save gave up (after 2 s), which is the lock's own answer to such a saver.
        SavingApp::awaitASave(first, second);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        first.kill();
        second.kill();
        saves += lastSaved(first.wait().out, before) - before + lastSaved(second.wait().out, before) - before;
        ASSERT_GE(versionOnDisk(), 0) << "in round " << round;
        // Neither lost a save to the other, e.g. its temporary renamed away under it.
        for (const auto& log : {logged(), contentsOf(work_ / "stderr-second").value_or("")}) {
            ASSERT_EQ(log.find("not saved"), std::string::npos) << "in round " << round << ": " << log;
        }
        for (const auto& name : entriesOf(folder())) {
            ASSERT_TRUE(allowedInTheFolder.count(name)) << "in round " << round << ": " << name << " left";
        }
    }
    std::cout << saves << " saves by two processes at once\n";
}

TEST_F(Saving, AFullFolderIsLoggedAndKeepsTheLastVersion)
{
    if (!mountSmallFolder("size=64k,mode=0755")) {
        GTEST_SKIP() << "this process may not mount a small tmpfs to fill";
    }
    ASSERT_EQ(run({"save", "1000"}).out, "saved\nrunning 1\n");
    std::string before = *contentsOf(file());

    Ended ended = run({"save", "200000"});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.out, "unsaved\nrunning 2\n");
    EXPECT_NE(logged().find("the application properties were not saved"), std::string::npos) << logged();
    EXPECT_NE(logged().find("No space left on device"), std::string::npos) << logged();
    EXPECT_EQ(contentsOf(file()), before);
    EXPECT_EQ(entriesOf(folder()), std::set<std::string>{"properties"}) << "the partial temporary stayed";

    // The space the failed save took is free again: a save that fits still goes through.
    EXPECT_EQ(run({"save", "1000"}).out, "saved\nrunning 2\n");
}

TEST_F(Saving, AReadOnlyFolderIsLoggedAndKeepsTheLastVersion)
{
    if (!mountSmallFolder("size=64k,mode=0755")) {
        GTEST_SKIP() << "this process may not mount a tmpfs to make read-only";
    }
    ASSERT_EQ(run({"save", "1000"}).out, "saved\nrunning 1\n");
    std::string before = *contentsOf(file());
    ASSERT_EQ(::mount(nullptr, dataHome().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    Ended ended = run({"save", "1000"});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.out, "unsaved\nrunning 2\n");
    EXPECT_NE(logged().find("Read-only file system"), std::string::npos) << logged();
    EXPECT_EQ(contentsOf(file()), before);
    EXPECT_EQ(entriesOf(folder()), std::set<std::string>{"properties"});
}

} // namespace
