// Drawing and presenting frames of a page like the app's, on SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise (e.g. x11 under Xvfb).
#include "device/window/WindowCanvas.h"
#include "device/window/WindowDisplay.h"
#include "device/window/WindowFonts.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Device;

namespace {

// Three entries, a label, a slider and a button, drawn as the views would.
void drawPage(Canvas& canvas)
{
    const Font body{17, FontWeight::Regular};
    canvas.fillRect({{0, 0}, {375, 667}}, {255, 255, 255, 255});
    const char* placeholders[] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i) {
        // The fields start at y = 40, 90 and 140; the last ends at 174, above the label at 200.
        const Rect field{{20, 40.0 + 50 * i}, {335, 34}};
        canvas.save();
        // The translation comes before the clip, so the clip and the drawing below can use
        // coordinates that start at the field's own corner.
        canvas.translate(field.minX(), field.minY());
        canvas.clip({{0, 0}, field.size});
        canvas.strokeRoundedRect({{0, 0}, field.size}, 5, 1, {200, 200, 204, 255});
        canvas.drawText(placeholders[i], {8, 7}, body, {160, 160, 166, 255});
        // Drops both the translation and the clip; otherwise the next field would be shifted by
        // this one's origin as well and cut to its bounds.
        canvas.restore();
    }
    canvas.drawText("0.00", {20, 200}, body, {0, 0, 0, 255});
    canvas.fillRoundedRect({{20, 250}, {335, 4}}, 2, {210, 210, 214, 255});
    canvas.fillRoundedRect({{20, 250}, {120, 4}}, 2, {0, 122, 255, 255});
    // A 28-point square with radius 14 is a circle. Its centre is (140, 252): the end of the blue
    // track (20 + 120) and the middle of its height (250 + 2).
    canvas.fillRoundedRect({{126, 238}, {28, 28}}, 14, {255, 255, 255, 255});
    canvas.strokeRoundedRect({{126, 238}, {28, 28}}, 14, 0.5, {180, 180, 184, 255});
    canvas.drawText("Show alert", {140, 300}, body, {0, 122, 255, 255});
}

// The least a display needs for showing the page: it draws the same picture each time, reports no
// views or alerts, and ignores input, so the benchmarks time the display rather than a view tree.
class PageScene : public Scene
{
public:
    const ExposedView* rootView() const override { return nullptr; }
    std::vector<ExposedAlert> alerts() const override { return {}; }
    Size screenSize() const override { return {375, 667}; }
    void draw(Canvas& canvas) const override { drawPage(canvas); }
    bool isActive() const override { return true; }
    void touchBegan(Point, Modifiers) override {}
    void touchMoved(Point) override {}
    void touchEnded(Point) override {}
    void touchCancelled() override {}
    void textInput(std::string_view) override {}
    void keyPressed(KeyPress) override {}
    void lifecycle(LifecycleRequest) override {}
    void textMetricsChanged() override {}
    void rotate(Rotation) override {}
};

void useOffscreenUnlessChosen()
{
    // The last argument, 0, leaves a value that is already set alone. SDL reads the variable when
    // its video starts, so this has to run before a display is opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

void BM_DrawPageFrame(benchmark::State& state)
{
    const WindowFonts fonts(2);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    for (auto _ : state) {
        WindowCanvas canvas(*surface, fonts);
        drawPage(canvas);
        // Makes the compiler treat the pixels as read, so that it can't drop the drawing.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPageFrame)->Unit(benchmark::kMicrosecond);

void BM_MeasureText(benchmark::State& state)
{
    const WindowFonts fonts(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fonts.measure("You tapped Show alert.", {17, FontWeight::Regular}));
    }
}
BENCHMARK(BM_MeasureText);

// What one change on screen costs the display: the scene's draw, then presenting to the window.
void BM_RedrawAndPresent(benchmark::State& state)
{
    useOffscreenUnlessChosen();
    WindowDisplay display;
    PageScene scene;
    display.attach(scene);
    for (auto _ : state) {
        // The scene never changes by itself, so every pass has to ask for a new frame before it
        // commits.
        display.setNeedsDisplay();
        display.commit();
    }
    // The scene is declared after the display and so is destroyed first; detaching here ends the
    // display's use of it before that.
    display.detach();
}
BENCHMARK(BM_RedrawAndPresent)->Unit(benchmark::kMicrosecond);

void BM_OpenShowAndClose(benchmark::State& state)
{
    useOffscreenUnlessChosen();
    PageScene scene;
    for (auto _ : state) {
        // Made inside the loop, so that opening and destroying the display are part of the time.
        WindowDisplay display;
        display.attach(scene);
        // Waking first gives the wait below, which has no time limit, a reason to return.
        display.waiter()->wake();
        display.waiter()->wait(Platform::RunLoopWaiter::forever);
        display.detach();
    }
}
BENCHMARK(BM_OpenShowAndClose)->Unit(benchmark::kMillisecond);

void BM_Screenshot(benchmark::State& state)
{
    useOffscreenUnlessChosen();
    WindowDisplay display;
    PageScene scene;
    display.attach(scene);
    // The process id keeps two runs at the same time from writing to one file. Every pass reuses
    // the path, so one removal after the loop is enough.
    const std::string path = "/tmp/window_bench_" + std::to_string(getpid()) + ".png";
    for (auto _ : state) {
        display.screenshot(path);
    }
    std::remove(path.c_str());
    display.detach();
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

} // namespace
