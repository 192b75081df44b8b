// One frame of the real app's page in the window display, on SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise: the views' drawing alone, and the whole redraw with presenting.
#include "AppDelegate.h"

#include "core/Locale.h"
#include "device/LaunchArguments.h"
#include "device/Simulator.h"
#include "device/window/WindowCanvas.h"
#include "device/window/WindowFonts.h"
#include "uikit/UIApplication.h"
#include "uikit/WindowScene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// The app launched as UIApplicationMain launches it, with the window display attached to its scene,
// so that the page is laid out with the window's own text metrics.
UIKit::WindowScene& launchedScene()
{
    static UIKit::WindowScene* scene = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Tavrel::iOS::AppDelegate::Register();
        Platform::Locale::setCurrent("en_US");
        Device::Simulator::shared().configure(
            Device::LaunchArguments::parse({"app_window_bench", "-SimulatorDisplay", "window"}));
        UIKit::UIApplication* application = UIKit::UIApplication::launch(nullptr, "AppDelegate", ObjC::nil);
        auto* launched = new UIKit::WindowScene(
            [application](Device::LifecycleRequest request) { application->handle(request); });
        Device::Simulator::shared().start(*launched);
        return launched;
    }();
    return *scene;
}

// The views of the page drawing themselves onto a framebuffer at scale 2.
void drawRealPage(benchmark::State& state)
{
    UIKit::WindowScene& scene = launchedScene();
    const Device::WindowFonts fonts(2);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    for (auto _ : state) {
        Device::WindowCanvas canvas(*surface, fonts);
        scene.draw(canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(drawRealPage)->Unit(benchmark::kMicrosecond);

// What the display does for one change of the page: clear, draw, present to the window.
void redrawAndPresentRealPage(benchmark::State& state)
{
    launchedScene();
    Device::Display& display = Device::Simulator::shared().display();
    for (auto _ : state) {
        display.setNeedsDisplay();
        display.waiter()->wake();
        display.waiter()->wait(Platform::RunLoopWaiter::forever);
    }
}
BENCHMARK(redrawAndPresentRealPage)->Unit(benchmark::kMicrosecond);

} // namespace
