#include "device/Simulator.h"
#include "core/RunLoop.h"
#include "device/DisplayModule.h"
#include "device/LaunchArgumentError.h"
#include "support/RecordingScene.h"
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Device;

namespace {

class SimulatorTest : public testing::Test
{
protected:
    ~SimulatorTest() override
    {
        Simulator::shared().reset();
        std::filesystem::remove(scriptPath);
    }

    std::string writeScript(const std::string& text)
    {
        std::ofstream(scriptPath) << text;
        return scriptPath.string();
    }

    static std::string configureError(const std::vector<std::string>& arguments)
    {
        try {
            Simulator::shared().configure(LaunchArguments::parse(arguments));
        } catch (const LaunchArgumentError& error) {
            return error.what();
        }
        return "(configured)";
    }

    // One file per test: ctest runs the tests in parallel processes.
    std::filesystem::path scriptPath =
        std::filesystem::path(testing::TempDir()) /
        (std::string("device_simulator_") + testing::UnitTest::GetInstance()->current_test_info()->name() +
         ".txt");
};

} // namespace

TEST_F(SimulatorTest, RunsTheScriptOnceStartedAndKeepsItsExitStatus)
{
    Simulator& simulator = Simulator::shared();
    ASSERT_TRUE(simulator.configure(
        LaunchArguments::parse({"app", "-SimulatorDisplay", "headless", "-SimulatorScript",
                                writeScript("resign\ntap button[0]\n")})));
    EXPECT_EQ(simulator.display().name(), "headless");

    TestSupport::RecordingScene scene;
    TestSupport::Watchdog watchdog;
    simulator.start(scene);
    testing::internal::CaptureStderr();
    Platform::RunLoop::main().run();
    std::string errors = testing::internal::GetCapturedStderr();
    simulator.stop();

    ASSERT_FALSE(watchdog.fired());
    // Prefixed with the program's name, as its other error lines are.
    EXPECT_EQ(errors, "app: " + scriptPath.string() + ":2: tap: the app is not active\n");
    EXPECT_EQ(simulator.exitStatus(), 1);
    EXPECT_EQ(scene.events(), (std::vector<std::string>{"lifecycle ResignActive", "lifecycle Terminate"}));

    simulator.reset();
    EXPECT_EQ(simulator.exitStatus(), 0);
}

TEST_F(SimulatorTest, AScriptThatCannotBeReadOrParsedIsALaunchArgumentError)
{
    EXPECT_EQ(
        configureError({"app", "-SimulatorDisplay", "headless", "-SimulatorScript", scriptPath.string()}),
        scriptPath.string() + ": cannot read the script: No such file or directory");
    EXPECT_EQ(configureError(
                  {"app", "-SimulatorDisplay", "headless", "-SimulatorScript", writeScript("dump\ntap\n")}),
              scriptPath.string() + ":2: usage: tap button[N] | entry[N] [at OFFSET]");
}

// A regular file is read where configure() runs, with no thread and nothing waited for; anything
// else (here a FIFO, which would hold up even its open) is read on a thread of its own, once
// `beforeWaiting` has started what must be able to interrupt the wait.
TEST_F(SimulatorTest, OnlyAScriptThatMayNeverComeIsWaitedForOnAThread)
{
    TestSupport::Watchdog watchdog;
    std::atomic<int> waits{0};
    const auto beforeWaiting = [&] { ++waits; };
    ASSERT_TRUE(
        Simulator::shared().configure(LaunchArguments::parse({"app", "-SimulatorDisplay", "headless",
                                                              "-SimulatorScript", writeScript("resign\n")}),
                                      beforeWaiting));
    EXPECT_EQ(waits, 0);

    const std::string fifo = scriptPath.string() + ".fifo";
    std::filesystem::remove(fifo); // left by a run that was stopped
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        // Only once the reader waits for it: before that nothing may have opened the FIFO.
        while (waits == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::ofstream(fifo) << "resign\nbackground\n";
    });
    const bool configured = Simulator::shared().configure(
        LaunchArguments::parse({"app", "-SimulatorDisplay", "headless", "-SimulatorScript", fifo}),
        beforeWaiting);
    writer.join();
    std::filesystem::remove(fifo);
    EXPECT_TRUE(configured);
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(watchdog.fired());
}

TEST_F(SimulatorTest, WithNoGraphicalDisplayAndNoTerminalTheDefaultIsHeadlessSaidInOneLine)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Standard input from /dev/null: not a terminal, however the test was started.
    int savedInput = dup(STDIN_FILENO);
    int null = open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    dup2(null, STDIN_FILENO);
    close(null);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Simulator::shared().configure(LaunchArguments::parse({"app"}));
    std::string errors = testing::internal::GetCapturedStderr();
    std::string output = testing::internal::GetCapturedStdout();
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);

    EXPECT_EQ(Simulator::shared().display().name(), "headless");
    EXPECT_EQ(output, "");
    EXPECT_TRUE(errors.starts_with("Simulator: ")) << errors;
    EXPECT_TRUE(errors.ends_with("; using the headless display\n")) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// The test program has no display modules beside it, as a build without SDL2 or curses has none
// and as an installed tree that lost one: the refusal names the file looked for and the package
// that installs it.
TEST_F(SimulatorTest, WithoutTheDisplayModulesAskingForThemIsRefusedAndTheDefaultSaysWhichFileIsMissing)
{
    if (DisplayModule::find("window") || DisplayModule::find("terminal")) {
        GTEST_SKIP() << "this test program has display modules in " << DisplayModule::folder();
    }
    const std::string window = (DisplayModule::folder() / "libTavrelWindowDisplay.so").string() +
                               " is not there: the package tavrelios-window installs it";
    const std::string terminal = (DisplayModule::folder() / "libTavrelTerminalDisplay.so").string() +
                                 " is not there: the package tavrelios installs it";
    EXPECT_EQ(configureError({"app", "-SimulatorDisplay", "window"}),
              "-SimulatorDisplay window: no window display (its module " + window + "); use headless");
    EXPECT_EQ(configureError({"app", "-SimulatorDisplay", "terminal"}),
              "-SimulatorDisplay terminal: no terminal display (its module " + terminal + "); use headless");

    testing::internal::CaptureStderr();
    Simulator::shared().configure(LaunchArguments::parse({"app"}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Simulator: no window display (its module " + window +
                                                          "), and no terminal display (its module " +
                                                          terminal + "); using the headless display\n");
}
