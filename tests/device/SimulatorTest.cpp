#include "FakeScene.h"
#include "Watchdog.h"

#include "core/RunLoop.h"
#include "device/LaunchArgumentError.h"
#include "device/Simulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

    std::filesystem::path scriptPath =
        std::filesystem::path(testing::TempDir()) / "device_simulator_test.txt";
};

} // namespace

TEST_F(SimulatorTest, RunsTheScriptOnceStartedAndKeepsItsExitStatus)
{
    Simulator& simulator = Simulator::shared();
    simulator.configure(LaunchArguments::parse({"app", "-SimulatorDisplay", "headless", "-SimulatorScript",
                                                writeScript("resign\ntap button[0]\n")}));
    EXPECT_EQ(simulator.display().name(), "headless");

    DeviceTest::FakeScene scene;
    DeviceTest::Watchdog watchdog;
    simulator.start(scene);
    testing::internal::CaptureStderr();
    Platform::RunLoop::main().run();
    std::string errors = testing::internal::GetCapturedStderr();
    simulator.stop();

    ASSERT_FALSE(watchdog.fired());
    EXPECT_EQ(errors, scriptPath.string() + ":2: no button[0]\n");
    EXPECT_EQ(simulator.exitStatus(), 1);
    EXPECT_EQ(scene.events, (std::vector<std::string>{"lifecycle ResignActive", "lifecycle Terminate"}));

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
              scriptPath.string() + ":2: usage: tap button[N]");
}

#if !TAVREL_WINDOW_DISPLAY && !TAVREL_TERMINAL_DISPLAY
TEST_F(SimulatorTest, WithoutWindowOrTerminalInTheBuildAskingForThemIsRefusedAndTheDefaultIsHeadless)
{
    EXPECT_EQ(configureError({"app", "-SimulatorDisplay", "window"}),
              "-SimulatorDisplay window: this build has no window display; use headless");
    EXPECT_EQ(configureError({"app", "-SimulatorDisplay", "terminal"}),
              "-SimulatorDisplay terminal: this build has no terminal display; use headless");

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Simulator::shared().configure(LaunchArguments::parse({"app"}));
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Simulator::shared().display().name(), "headless");
    EXPECT_EQ(errors, "Simulator: this build has no window display and this build has no terminal display; "
                      "using the headless display\n");
}
#endif
