// Shows a window (and saves its first frame to the PNG file named by the argument, if any) with a few shapes
// and text until Escape or closing it; says each input on stdout so that a script driving it under Xvfb can
// tell the events arrived.
#include "device/window/WindowDisplay.h"
#include "support/RecordingScene.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Device::WindowDisplay display;
    TestSupport::RecordingScene scene;
    scene.drawing = [](Device::Canvas& canvas) {
        canvas.fillRect({{0, 0}, {375, 667}}, {242, 242, 247, 255});
        canvas.strokeRoundedRect({{20, 40}, {335, 34}}, 5, 1, {200, 200, 204, 255});
        canvas.drawText("First", {28, 48}, {17, Device::FontWeight::Regular}, {160, 160, 166, 255});
        canvas.fillRoundedRect({{20, 200}, {335, 44}}, 8, {0, 122, 255, 255});
        canvas.drawText("Show alert", {140, 210}, {17, Device::FontWeight::Bold}, {255, 255, 255, 255});
    };
    display.attach(scene);
    if (argc > 1) {
        display.screenshot(argv[1]);
    }
    std::printf("shown\n");
    std::fflush(stdout);
    std::size_t said = 0;
    for (;;) {
        display.commit();
        display.waiter()->wait(Platform::RunLoopWaiter::forever);
        const std::vector<std::string>& events = scene.events();
        for (; said < events.size(); ++said) {
            std::printf("%s\n", events[said].c_str());
            std::fflush(stdout);
            if (events[said] == "key Escape" || events[said] == "lifecycle Terminate") {
                display.detach();
                return 0;
            }
        }
    }
}
