#pragma once

#include <string>
#include <string_view>

namespace Platform {

// A locale as the platform uses it: an id that ICU knows (or the root locale) and the name handed
// to every ICU service explicitly, since ICU's own default ignores LC_NUMERIC.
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

    // The interned locale for `id`. An id that ICU does not know is the root locale, and a
    // numbering system other than a decimal one that ICU knows is dropped, each with one warning
    // to the log for that id.
    static const Locale& named(std::string_view id);

    // The id the current locale is resolved from: `explicitId` when not empty, else the first
    // non-empty of LC_ALL, LC_NUMERIC and LANG, normalised by fromPosixName().
    static std::string resolveId(std::string_view explicitId = {});
    // "de_DE.UTF-8@euro" -> "de_DE"; "C", "POSIX" and "" -> "en_US_POSIX". A numbering system
    // among the modifiers is kept: "ar_EG.UTF-8@numbers=arab" -> "ar_EG@numbers=arab".
    static std::string fromPosixName(std::string_view name);

    // ICU's canonical name ("de_DE", "ar_EG@numbers=arab"), "root" for the root locale.
    const std::string& id() const { return id_; }
    bool isRoot() const { return id_ == "root"; }
    // The name for ICU's services: the id with its numbering system, Latin digits (numbers=latn)
    // unless the id names one, whatever the locale's own default.
    const std::string& icuName() const { return icuName_; }

    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

private:
    Locale(std::string id, std::string icuName);

    std::string id_;
    std::string icuName_;
};

} // namespace Platform
