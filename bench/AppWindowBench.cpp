// One frame of the real app's page in the window display, on SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise: the views' drawing alone, the whole redraw with presenting, and
// what one motion of a drag of the slider and one key typed into an entry cost, from SDL's events
// to the frame shown.
#include "AppDelegate.h"
#include "PresentCount.h"

#include "core/Locale.h"
#include "core/Utf8.h"
#include "device/LaunchArguments.h"
#include "device/Person.h"
#include "device/Simulator.h"
#include "device/window/WindowCanvas.h"
#include "device/window/WindowFonts.h"
#include "uikit/UIApplication.h"
#include "uikit/WindowScene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
        display.commit();
    }
}
BENCHMARK(redrawAndPresentRealPage)->Unit(benchmark::kMicrosecond);

// A turn of the run loop: its wait hands SDL's queued events to the scene, then the commit draws
// and shows what they changed, as before the loop's next sleep.
void deliverAndShow(const std::vector<SDL_Event>& events)
{
    Device::Display& display = Device::Simulator::shared().display();
    for (SDL_Event event : events) {
        SDL_PushEvent(&event);
    }
    display.waiter()->wake();
    display.waiter()->wait(Platform::RunLoopWaiter::forever);
    display.commit();
}

// What was shown between two counts, per iteration of the benchmark.
void countPresents(benchmark::State& state, const Bench::Presents& shown)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["presents"] = static_cast<double>(shown.count) / iterations;
    state.counters["pixels"] = static_cast<double>(shown.pixels) / iterations;
}

SDL_Event mouse(Uint32 type, Device::Point at)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<int>(at.x);
        event.motion.y = static_cast<int>(at.y);
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(at.x);
        event.button.y = static_cast<int>(at.y);
    }
    return event;
}

// One motion of a drag of the slider's thumb, between two places that give different readouts, as
// SDL hands it to the display, with the run loop going idle before the next, as between a person's
// motions: the touch, the value and readout changed, the frame drawn and shown (committed, as the
// run loop does before it next waits). The window is the offscreen driver's at one
// pixel a point, so window positions are points.
void dragMotion(benchmark::State& state)
{
    UIKit::WindowScene& scene = launchedScene();
    const auto turn = [](SDL_Event event) { deliverAndShow({event}); };
    const Device::ExposedView* slider = Device::Person(scene).find({Device::ViewKind::Slider, 0});
    if (slider == nullptr) {
        state.SkipWithError("the page has no slider");
        return;
    }
    const Device::Point thumb = slider->pointForValue(slider->value());
    const Device::Point places[] = {slider->pointForValue(0.25), slider->pointForValue(0.75)};
    turn(mouse(SDL_MOUSEBUTTONDOWN, thumb));
    turn(mouse(SDL_MOUSEMOTION, places[1]));
    const Bench::Presents before = Bench::presents();
    std::size_t next = 0;
    for (auto _ : state) {
        turn(mouse(SDL_MOUSEMOTION, places[next]));
        next = 1 - next;
    }
    const Bench::Presents after = Bench::presents();
    countPresents(state, {after.count - before.count, after.pixels - before.pixels});
    turn(mouse(SDL_MOUSEBUTTONUP, places[next]));
}
BENCHMARK(dragMotion)->Unit(benchmark::kMicrosecond);

// A tap at the centre of the view (a second soon after another would be a double click).
void tapCentre(const Device::ExposedView& view)
{
    Device::Person(launchedScene()).tap(view.frameOnScreen().center());
}

// The page's entry of that index (in depth-first order), tapped and given the text when it has
// none yet.
const Device::ExposedView& filledEntry(std::size_t index, const std::string& text)
{
    UIKit::WindowScene& scene = launchedScene();
    const Device::ExposedView* entry = Device::Person(scene).find({Device::ViewKind::Entry, index});
    if (entry == nullptr) {
        throw std::out_of_range("the page has no entry " + std::to_string(index));
    }
    if (entry->text().empty()) {
        tapCentre(*entry);
        scene.textInput(text);
    }
    return *entry;
}

// The first entry of the page holding 1,000 characters of accented Latin.
const Device::ExposedView& longEntry()
{
    std::string text;
    while (Platform::Utf8::codePointCount(text) < 1000) {
        text += "d\u00E9j\u00E0 vu, na\u00EFve caf\u00E9 ";
    }
    return filledEntry(0, text.substr(0, text.size() - (Platform::Utf8::codePointCount(text) - 1000)));
}

// The second entry holding a megabyte of words of two to nine letters.
const Device::ExposedView& megabyteEntry()
{
    std::string text;
    for (unsigned word = 0; text.size() < 1000000; ++word) {
        text += std::string(2 + word * 7919 % 8, static_cast<char>('a' + word * 31 % 26)) + " ";
    }
    return filledEntry(1, text);
}

void redraw()
{
    Device::Simulator::shared().display().commit();
}

SDL_Event keyDown(SDL_Keycode key, SDL_Scancode scancode)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    return event;
}

// One key press typed into an entry as SDL hands it to the display (the key, then the text it
// types), to the frame that shows it; the key that takes the character out again is not timed.
void keyToFrame(benchmark::State& state, const Device::ExposedView& entry, std::size_t caret)
{
    const std::string original = entry.text();
    // A tap gives the entry the focus; keys place the caret (a second tap would select a word).
    tapCentre(entry);
    std::vector<SDL_Event> place{keyDown(SDLK_HOME, SDL_SCANCODE_HOME)};
    place.insert(place.end(), caret, keyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT));
    deliverAndShow(place);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = 'x';
    const std::vector<SDL_Event> typeX{keyDown(SDLK_x, SDL_SCANCODE_X), text};
    const std::vector<SDL_Event> backSpace{keyDown(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)};
    Bench::Presents shown;
    for (auto _ : state) {
        const Bench::Presents before = Bench::presents();
        deliverAndShow(typeX);
        const Bench::Presents after = Bench::presents();
        state.PauseTiming();
        shown.count += after.count - before.count;
        shown.pixels += after.pixels - before.pixels;
        deliverAndShow(backSpace);
        state.ResumeTiming();
    }
    countPresents(state, shown);
    if (entry.text() != original) {
        state.SkipWithError("the typed characters were not all taken out again");
    }
}

// Into the second entry, empty.
void keyToFrameShortEntry(benchmark::State& state)
{
    const Device::ExposedView* entry = Device::Person(launchedScene()).find({Device::ViewKind::Entry, 1});
    if (entry == nullptr || !entry->text().empty()) {
        state.SkipWithError("the page has no empty second entry");
        return;
    }
    keyToFrame(state, *entry, 0);
}
BENCHMARK(keyToFrameShortEntry)->Unit(benchmark::kMicrosecond);

// Into the middle of the long entry.
void keyToFrameLongEntry(benchmark::State& state)
{
    keyToFrame(state, longEntry(), 10);
}
BENCHMARK(keyToFrameLongEntry)->Unit(benchmark::kMicrosecond);

// The entry being edited and scrolled to its start, so that its first characters show.
const Device::ExposedView& showingItsStart(const Device::ExposedView& entry)
{
    tapCentre(entry);
    launchedScene().keyPressed(Device::Key::Home);
    redraw();
    return entry;
}

// One character typed where the caret is, and the frame that shows it; taking it out again, and
// that frame, is not timed.
void typeAndTakeOut(benchmark::State& state)
{
    UIKit::WindowScene& scene = launchedScene();
    for (auto _ : state) {
        scene.textInput("x");
        redraw();
        state.PauseTiming();
        scene.keyPressed(Device::Key::BackSpace);
        redraw();
        state.ResumeTiming();
    }
}

// One character typed after the 10th of the long entry, and the frame that shows it.
void typeIntoLongEntry(benchmark::State& state)
{
    const Device::ExposedView& entry = showingItsStart(longEntry());
    Device::Person(launchedScene()).tap(*entry.pointForCharacter(10));
    redraw();
    typeAndTakeOut(state);
}
BENCHMARK(typeIntoLongEntry)->Unit(benchmark::kMicrosecond);

// One character typed at the start of the megabyte entry, and the frame that shows it.
void typeIntoMegabyteEntry(benchmark::State& state)
{
    showingItsStart(megabyteEntry());
    typeAndTakeOut(state);
}
BENCHMARK(typeIntoMegabyteEntry)->Unit(benchmark::kMillisecond);

// A click in the long entry putting the caret at the character under it, and the frame after.
void clickIntoLongEntry(benchmark::State& state)
{
    const Device::ExposedView& entry = showingItsStart(longEntry());
    Device::Person person(launchedScene());
    const Device::Point points[] = {*entry.pointForCharacter(3), *entry.pointForCharacter(20)};
    std::size_t i = 0;
    for (auto _ : state) {
        person.tap(points[i++ % 2]);
        redraw();
    }
    // The clicks placed the caret among the first characters, where they were aimed.
    if (entry.textCaret()->caret > 40) {
        state.SkipWithError("the clicks missed the characters they aimed at");
    }
}
BENCHMARK(clickIntoLongEntry)->Unit(benchmark::kMicrosecond);

} // namespace
