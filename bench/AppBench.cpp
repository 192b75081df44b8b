// The app's hot paths in one process: building its page, one slider change, one alert round trip.
#include "AllocationCount.h"
#include "App.h"
#include "AppDelegate.h"
#include "PageOne.h"

#include "core/Locale.h"
#include "core/RunLoop.h"
#include "forms/Forms.h"
#include "objc/Instance.h"
#include "objc/Runtime.h"
#include "uikit/UIApplication.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UISlider.h"
#include "uikit/UIWindow.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

UIKit::UIApplication& launchedApp()
{
    static UIKit::UIApplication* application = [] {
        Tavrel::iOS::AppDelegate::Register();
        Platform::Locale::setCurrent("de_DE");
        return UIKit::UIApplication::launch(nullptr, "AppDelegate", ObjC::nil);
    }();
    return *application;
}

template <class View> View* findNative(UIKit::UIView& root)
{
    if (auto* view = dynamic_cast<View*>(&root)) {
        return view;
    }
    for (const auto& child : root.subviews()) {
        if (auto* found = findNative<View>(*child)) {
            return found;
        }
    }
    return nullptr;
}

// Loading the markup, building the elements and the four lookups.
void constructPageOne(benchmark::State& state)
{
    Forms::Init();
    for (auto _ : state) {
        Tavrel::PageOne page;
        benchmark::DoNotOptimize(&page);
    }
}
BENCHMARK(constructPageOne);

// From the native slider's value change to the label's native text, with the relayout it causes.
void sliderChange(benchmark::State& state)
{
    launchedApp();
    auto& window = *UIKit::UIWindow::keyWindow();
    window.layoutIfNeeded();
    auto* slider = findNative<UIKit::UISlider>(window);
    double value = 0;
    for (auto _ : state) {
        value = value >= 1 ? 0 : value + 0.001;
        slider->setValue(value);
        slider->sendActions(UIKit::UIControlEvent::ValueChanged);
        window.layoutIfNeeded();
    }
}
BENCHMARK(sliderChange);

// The same between two values, as a person's drag back and forth would: the text changes every
// time, its size does not. The counter `allocations` is per change, and must be 0: the common case
// allocates nothing.
void sliderChangeAlternating(benchmark::State& state)
{
    launchedApp();
    auto& window = *UIKit::UIWindow::keyWindow();
    window.layoutIfNeeded();
    auto* slider = findNative<UIKit::UISlider>(window);
    auto* label = findNative<UIKit::UILabel>(window);
    bool high = false;
    auto change = [&] {
        high = !high;
        slider->setValue(high ? 0.75 : 0.25);
        slider->sendActions(UIKit::UIControlEvent::ValueChanged);
        window.layoutIfNeeded();
    };
    // The first change of a run builds the formatter it keeps.
    change();
    change();
    std::size_t allocationsBefore = Bench::allocationCount();
    for (auto _ : state) {
        change();
    }
    auto allocations = static_cast<double>(Bench::allocationCount() - allocationsBefore);
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    if (label->text() != (high ? "0,75" : "0,25")) {
        state.SkipWithError(("the label shows \"" + label->text() + "\"").c_str());
    } else if (allocations != 0) {
        auto perChange = std::to_string(allocations / static_cast<double>(state.iterations()));
        state.SkipWithError(("a slider change allocated (" + perChange + " times)").c_str());
    }
}
BENCHMARK(sliderChangeAlternating);

// A tap on the button, the alert shown, dismissed, and the handler's continuation finished.
void alertRoundTrip(benchmark::State& state)
{
    launchedApp();
    auto& window = *UIKit::UIWindow::keyWindow();
    window.layoutIfNeeded();
    auto* button = findNative<UIKit::UIButton>(window);
    auto centre = button->frameOnScreen().center();
    for (auto _ : state) {
        window.sendTouchBegan(centre);
        window.sendTouchEnded(centre);
        window.dismissAlert();
        Platform::RunLoop::main().runUntilIdle();
    }
}
BENCHMARK(alertRoundTrip);

} // namespace
