#include "uikit/StatusBarClock.h"

#include "device/Simulator.h"

#include <ctime>

namespace UIKit {

std::string StatusBarClock::text() const
{
    const Platform::Locale& locale = Platform::Locale::current();
    if (locale_ != &locale) {
        format_.emplace(locale);
        locale_ = &locale;
    }
    if (std::optional<int> fixed = Device::Simulator::shared().fixedClock()) {
        return format_->format(*fixed / 60, *fixed % 60);
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return format_->format(local.tm_hour, local.tm_min);
}

} // namespace UIKit
