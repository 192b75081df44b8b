#pragma once

#include "core/Locale.h"

#include <mutex>
#include <string>

namespace Platform {

// ICU's decimal format for a pattern under a locale. ICU's number formatting (libicui18n) is
// loaded when the first one is made, not with the program: launching, and formatting that needs
// only PlainNumberFormat, never pay for it.
class IcuNumberFormat
{
public:
    // An invalid pattern raises InvalidOperationError naming it, and so does an ICU that does not
    // load.
    IcuNumberFormat(const std::string& pattern, const Locale& locale);
    ~IcuNumberFormat();
    IcuNumberFormat(const IcuNumberFormat&) = delete;
    IcuNumberFormat& operator=(const IcuNumberFormat&) = delete;

    // UTF-8. Safe from any thread.
    std::string format(double value) const;

private:
    std::string pattern_;
    void* format_; // ICU's UNumberFormat
    // ICU does not promise that one format serves several threads at once.
    mutable std::mutex mutex_;
};

} // namespace Platform
