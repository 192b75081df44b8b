// The accessibility bridge's calls on long texts, through ATK as atk-bridge makes them, over an
// entry in a window: the word around the middle of a text without spaces (every caret move asks
// it), a range's extents, and the tree brought in step while nothing changed (every wake does it).
// Only the tree and ATK's own functions are used, so that bench/paired_bench.sh can run it on older
// trees as well.
#include "core/RunLoop.h"
#include "device/HeadlessDisplay.h"
#include "device/accessibility/AccessibleTree.h"
#include "uikit/UIScreen.h"
#include "uikit/UITextField.h"
#include "uikit/UIWindow.h"
#include "uikit/WindowScene.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct Page
{
    Device::HeadlessDisplay display;
    UIKit::UIWindow window{Device::Rect{{0, 0}, {375, 667}}};
    UIKit::WindowScene scene{[](Device::LifecycleRequest) {}};
    UIKit::UITextField* field = nullptr;
    std::unique_ptr<Device::AccessibleTree> tree;

    Page()
    {
        UIKit::UIScreen::mainScreen().setDisplay(&display);
        field = &window.addSubview(std::make_unique<UIKit::UITextField>(Device::Rect{{20, 40}, {335, 40}}));
        window.makeKeyAndVisible();
        tree = std::make_unique<Device::AccessibleTree>(scene, display, "bench");
    }
    AtkText* entry() { return ATK_TEXT(tree->frame().children().at(0)->children().at(0)->atk()); }
    void setText(const std::string& text)
    {
        field->setText(text);
        tree->sync();
    }
};

Page& page()
{
    static Page shown;
    return shown;
}

void wordInTheMiddle(benchmark::State& state)
{
    const auto length = static_cast<std::size_t>(state.range(0));
    page().setText(std::string(length, 'a'));
    for (auto _ : state) {
        gint start = 0, end = 0;
        gchar* word = atk_text_get_string_at_offset(page().entry(), static_cast<gint>(length / 2),
                                                    ATK_TEXT_GRANULARITY_WORD, &start, &end);
        benchmark::DoNotOptimize(word);
        g_free(word);
    }
}
BENCHMARK(wordInTheMiddle)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

void wholeRangeExtents(benchmark::State& state)
{
    page().setText(std::string(static_cast<std::size_t>(state.range(0)), 'a'));
    for (auto _ : state) {
        AtkTextRectangle box{};
        atk_text_get_range_extents(page().entry(), 0, static_cast<gint>(state.range(0)), ATK_XY_SCREEN, &box);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(wholeRangeExtents)->Arg(2000)->Unit(benchmark::kMillisecond);

void syncWhileNothingChanged(benchmark::State& state)
{
    page().setText(std::string(static_cast<std::size_t>(state.range(0)), 'a'));
    for (auto _ : state) {
        page().tree->sync();
    }
}
BENCHMARK(syncWhileNothingChanged)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

} // namespace
