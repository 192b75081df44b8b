#include "uikit/StatusBarClock.h"

#include "core/ClockFormat.h"
#include "device/Simulator.h"

#include <chrono>
#include <ctime>
#include <map>
#include <optional>

namespace UIKit {

namespace {

// One format per locale, made when first asked for; locales live as long as the process. Main thread.
const Platform::ClockFormat& formatFor(const Platform::Locale& locale)
{
    static std::map<const Platform::Locale*, Platform::ClockFormat> formats;
    auto found = formats.find(&locale);
    if (found == formats.end()) {
        found = formats.emplace(&locale, Platform::ClockFormat(locale)).first;
    }
    return found->second;
}

} // namespace

std::string StatusBarClock::drawnText()
{
    const Platform::ClockFormat& format = formatFor(Platform::Locale::current());
    if (std::optional<int> fixed = Device::Simulator::shared().fixedClock()) {
        tick_.cancel();
        return format.format(*fixed / 60, *fixed % 60);
    }
    const auto now = std::chrono::system_clock::now();
    if (!tick_.isScheduled()) {
        // The wall clock's next minute; should the run loop's clock wake it a little early, the
        // drawing then asks again for what is left.
        const auto untilNextMinute =
            std::chrono::floor<std::chrono::minutes>(now) + std::chrono::minutes(1) - now;
        tick_ = Platform::Timer::once(
            std::chrono::duration_cast<Platform::Timer::Clock::duration>(untilNextMinute), redraw_);
    }
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return format.format(local.tm_hour, local.tm_min);
}

} // namespace UIKit
