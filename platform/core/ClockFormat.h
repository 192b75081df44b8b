#pragma once

#include "core/Locale.h"

#include <array>
#include <string>
#include <vector>

namespace Platform {

// The time of day as a phone's status bar shows it under a locale: the locale's short time pattern
// from ICU's data (read without ICU's formatting library, so that a launch does not load it), its
// hours in the locale's 12- or 24-hour cycle and its separators, without the day period (AM/PM),
// in the digits of the locale's numbering system.
class ClockFormat
{
public:
    explicit ClockFormat(const Locale& locale);

    // hour from 0 to 23, minute from 0 to 59.
    std::string format(int hour, int minute) const;
    // The hours run 1 to 12 (or 0 to 11), not 0 to 23.
    bool hasTwelveHours() const { return twelveHours_; }

private:
    // A field of the pattern (h, H, K, k, m and its width), or literal text (field 0).
    struct Part
    {
        char field;
        int width;
        std::string text;
    };

    void parse(const std::string& pattern);
    std::string number(int value, int width) const;

    std::vector<Part> parts_;
    std::array<std::string, 10> digits_;
    bool twelveHours_ = false;
};

} // namespace Platform
