// The lifecycle commands of a script, run on the real app: each reaches the application in the
// script's order, and the app's hooks follow from the states it passes through.
#include "LaunchedApp.h"

#include "device/Script.h"
#include "device/ScriptRunner.h"
#include "support/TestDisplay.h"
#include "uikit/WindowScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ScriptLifecycle, EachCommandReachesTheAppInOrderAndTheHooksFollow)
{
    TestSupport::TestDisplay display;
    LaunchedApp app;
    std::vector<std::string> states;
    UIKit::WindowScene scene{[&](Device::LifecycleRequest request) {
        app.application().handle(request);
        states.emplace_back(UIKit::UIApplication::stateName(app.application().state()));
    }};
    std::optional<int> exitStatus;
    Device::ScriptRunner runner(
        Device::Script::parse("resign\nbackground\nforeground\nactivate\nresign\nactivate\nbackground\n"
                              "activate\nquit\n",
                              "lifecycle"),
        scene, display, [&exitStatus](int status) { exitStatus = status; });
    runner.start();
    LaunchedApp::settle();

    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(states,
              (std::vector<std::string>{"inactive", "in the background", "active", "active", "inactive",
                                        "active", "in the background", "active", "not running"}));
    // Sleep on each resign, resume only on coming back from the background.
    EXPECT_EQ(app.hooks(), (std::vector<std::string>{"OnStart", "OnSleep", "OnResume", "OnSleep", "OnSleep",
                                                     "OnResume", "OnSleep"}));
}

} // namespace
