// SIGINT, SIGTERM and SIGHUP end the running program through termination, with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// How long a wait on the program goes before it is taken for a fault: only a program that hangs
// reaches it, however busy the machine.
constexpr std::chrono::seconds patience{30};

// Whether the process catches the signal, i.e. hands it to the platform instead of dying of it.
bool catches(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (signal - 1)) & 1U;
        }
    }
    return false;
}

class Signal : public testing::TestWithParam<int>
{
};

TEST_P(Signal, EndsTheAppWithStatusZero)
{
    const char* argv[] = {TAVRELIOS_PROGRAM, "-SimulatorDisplay", "headless", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    auto deadline = std::chrono::steady_clock::now() + patience;
    while (!catches(pid, GetParam()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(catches(pid, GetParam())) << "the program never took over the signal";
    kill(pid, GetParam());

    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Program, Signal, testing::Values(SIGINT, SIGTERM, SIGHUP), [](const auto& info) {
    return std::string(info.param == SIGINT ? "Interrupt" : info.param == SIGTERM ? "Terminate" : "HangUp");
});

// The exit status, or -signal; -1000 when the process had not ended within the time.
int waitFor(pid_t pid, std::chrono::milliseconds time)
{
    auto deadline = std::chrono::steady_clock::now() + time;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1000;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Starts the program with these arguments and standard input, once it handles all three signals
// (it takes them over one after another).
pid_t startReady(std::vector<const char*> arguments, int input)
{
    arguments.insert(arguments.begin(), TAVRELIOS_PROGRAM);
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    pid_t pid = 0;
    EXPECT_EQ(
        posix_spawn(&pid, arguments[0], &actions, nullptr, const_cast<char**>(arguments.data()), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const auto ready = [pid] {
        return catches(pid, SIGINT) && catches(pid, SIGTERM) && catches(pid, SIGHUP);
    };
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (!ready() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(ready()) << "the program never took over the signals";
    return pid;
}

// A script that never comes (a pipe nobody writes to, a FIFO nobody opens) holds nothing up: a
// termination signal ends the app, with status 0.
TEST(ProgramSignals, EndTheAppWhileItWaitsForItsScript)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t pid = startReady({"-SimulatorDisplay", "headless", "-SimulatorScript", "-"}, pipeEnds[0]);
    kill(pid, SIGTERM);
    EXPECT_EQ(waitFor(pid, patience), 0) << "reading standard input";
    close(pipeEnds[0]);
    close(pipeEnds[1]);

    const std::string fifo = testing::TempDir() + "tavrel-fifo-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int none = open("/dev/null", O_RDONLY);
    pid = startReady({"-SimulatorDisplay", "headless", "-SimulatorScript", fifo.c_str()}, none);
    close(none);
    kill(pid, SIGINT);
    EXPECT_EQ(waitFor(pid, patience), 0) << "opening a FIFO";
    unlink(fifo.c_str());
}

// Hundreds of termination signals at once end the app once, with status 0, every time.
TEST(ProgramSignals, AStormEndsTheAppOnceWithStatusZero)
{
    for (int run = 0; run < 5; ++run) {
        int none = open("/dev/null", O_RDONLY);
        pid_t pid = startReady({"-SimulatorDisplay", "headless"}, none);
        close(none);
        for (int i = 0; i < 300; ++i) {
            kill(pid, i % 3 == 0 ? SIGTERM : i % 3 == 1 ? SIGINT : SIGHUP);
        }
        EXPECT_EQ(waitFor(pid, patience), 0) << "run " << run;
    }
}

} // namespace
