#include "uikit/StatusBarClock.h"

#include "core/ClockFormat.h"
#include "device/Simulator.h"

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

std::string StatusBarClock::text() const
{
    const Platform::ClockFormat& format = formatFor(Platform::Locale::current());
    if (std::optional<int> fixed = Device::Simulator::shared().fixedClock()) {
        return format.format(*fixed / 60, *fixed % 60);
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return format.format(local.tm_hour, local.tm_min);
}

} // namespace UIKit
