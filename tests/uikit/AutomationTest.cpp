/*
 * Runs a text script against a page with a text field, a slider and a button, then checks the
 * effects on the views, the alert and the script's printed output. The button and slider handlers
 * count into local variables, and the runner reports its exit status and text through callbacks
 * that fill two more. The checks come after the main run loop has gone idle.
 */
#include "SceneFixture.h"

#include "core/RunLoop.h"
#include "device/ScriptRunner.h"
#include "uikit/UIButton.h"
#include "uikit/UISlider.h"
#include "uikit/UITextField.h"

#include <string>

namespace {

// The device's script runner drives the views through the window scene only, as a person would.
TEST_F(SceneFixture, AScriptDrivesTheViewsThroughTheScene)
{
    auto& entry = add<UIKit::UITextField>({{16, 20}, {343, 34}});
    entry.setPlaceholder("First");
    auto& slider = add<UIKit::UISlider>({{16, 80}, {343, 34}});
    auto& button = add<UIKit::UIButton>({{120, 140}, {135, 44}});
    button.setText("Show alert");
    int valueChanges = 0;
    int alertsPresented = 0;
    slider.addAction(UIKit::UIControlEvent::ValueChanged, [&](auto&) { ++valueChanges; });
    button.addAction(UIKit::UIControlEvent::TouchUpInside, [&](auto&) {
        ++alertsPresented;
        auto alert = std::make_unique<UIKit::UIAlertController>("Alert", "You tapped Show alert.");
        alert->setCancelAction("OK", [&] { entry.setText(entry.text() + "!"); });
        window.presentAlert(std::move(alert));
    });

    // Dismissing the alert runs its OK action, which turns "héllo" into "héllo!" for the later
    // expect.
    const char* script = R"(type entry[0] "héllo"
slide slider[0] 0.1
expect entry[0] "héllo"
tap button[0]
expect alert "Alert" "You tapped Show alert." "OK"
tap button[0]
dismiss
expect no-alert
expect entry[0] "héllo!"
slide slider[0] 0.1
slide slider[0] 5
dump
)";
    std::string output;
    // Starts at a value other than the expected 0, so that the check below also proves the
    // callback ran.
    int exitStatus = -1;
    Device::ScriptRunner runner(
        Device::Script::parse(script, "s"), scene, display, [&](int status) { exitStatus = status; },
        [&](std::string_view text) {
            output += text;
            return true;
        });
    runner.start();
    Platform::RunLoop::main().runUntilIdle();

    EXPECT_TRUE(runner.isFinished());
    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(lifecycleRequests, std::vector{Device::LifecycleRequest::Terminate});
    EXPECT_EQ(alertsPresented, 1); // the second tap was swallowed by the alert
    // The slides ask for 0.1, 0.1 and 5: the repeat changes nothing, and 5 is held to the maximum
    // of 1, as the dump shows.
    EXPECT_EQ(valueChanges, 2);
    EXPECT_EQ(output, "window 375x667\n"
                      "  entry[0] text=\"héllo!\" placeholder=\"First\"\n"
                      "  slider[0] value=1 min=0 max=1\n"
                      "  button[0] text=\"Show alert\"\n");
}

} // namespace
