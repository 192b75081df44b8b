#pragma once

#include <string>
#include <string_view>

#include <unicode/locid.h>

namespace Platform {

// A locale as the platform uses it: an id that ICU knows (or the root locale) and the ICU locale
// handed to every ICU service explicitly, since ICU's own default ignores LC_NUMERIC.
// Locales are interned and never destroyed, so references to them stay valid.
class Locale
{
public:
    // The process's current locale: the explicit id given by setCurrent(), else the environment's.
    // Resolved on first use. Safe from any thread.
    static const Locale& current();
    // Makes `id` the current locale (the device passes -AppleLocale here). An empty id goes back
    // to the environment's.
    static void setCurrent(std::string_view id);

    // The interned locale for `id`. An id that ICU does not know is the root locale, with one
    // warning to the log for that id.
    static const Locale& named(std::string_view id);

    // The id the current locale is resolved from: `explicitId` when not empty, else the first
    // non-empty of LC_ALL, LC_NUMERIC and LANG, normalised by fromPosixName().
    static std::string resolveId(std::string_view explicitId = {});
    // "de_DE.UTF-8@euro" -> "de_DE"; "C", "POSIX" and "" -> "en_US_POSIX".
    static std::string fromPosixName(std::string_view name);

    // ICU's canonical name ("de_DE"), "root" for the root locale.
    const std::string& id() const { return id_; }
    bool isRoot() const { return id_ == "root"; }
    // The ICU locale, in Latin digits (numbering system latn) whatever the locale's default.
    const icu::Locale& icuLocale() const { return icuLocale_; }

    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

private:
    explicit Locale(const icu::Locale& base);

    std::string id_;
    icu::Locale icuLocale_;
};

} // namespace Platform
