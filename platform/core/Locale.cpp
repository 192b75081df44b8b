/*
 * Turns a requested id or the environment's POSIX name into an interned locale that ICU has data
 * for, or the root locale. resolveId picks the source and fromPosixName normalises it; named then
 * checks an id against ICU's data, settles its numbering system and keeps one object per id
 * string. current and setCurrent run that path and publish the result in an atomic pointer. The
 * registry's mutex guards the map and the explicit id, and named locks it itself, so its callers
 * must not hold it.
 */
#include "core/Locale.h"

#include "core/Log.h"
#include "core/QuotedText.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include <unicode/locid.h>
#include <unicode/ures.h>

namespace Platform {

namespace {

struct Registry
{
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Locale>, std::less<>> byId;
    std::string explicitId;
    // Null until the first current() or setCurrent(); after that, current() reads it without the
    // mutex.
    std::atomic<const Locale*> current{nullptr};
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Known when ICU has data for the locale itself or for a parent other than root; ICU's own
// fallback would otherwise quietly use its default locale.
bool isKnownToIcu(const icu::Locale& locale)
{
    if (locale.isBogus()) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, locale.getName(), &status);
    bool known = U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
    if (known) {
        UErrorCode actualStatus = U_ZERO_ERROR;
        std::string_view actual = ures_getLocaleByType(bundle, ULOC_ACTUAL_LOCALE, &actualStatus);
        // An id such as "de_XX" passes, since its data comes from "de".
        known = U_SUCCESS(actualStatus) && actual != "root";
    }
    ures_close(bundle);
    return known;
}

// A numbering system that number formatting can use: one that ICU knows with ten digits of its
// own (not an algorithmic one such as roman).
bool isDecimalNumberingSystem(const std::string& name)
{
    // Each ICU call does nothing once status holds a failure, so the lookups chain without checks
    // and the one test below catches a name missing from the table.
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* systems = ures_openDirect(nullptr, "numberingSystems", &status);
    UResourceBundle* table = ures_getByKey(systems, "numberingSystems", nullptr, &status);
    UResourceBundle* system = ures_getByKey(table, name.c_str(), nullptr, &status);
    UResourceBundle* radix = ures_getByKey(system, "radix", nullptr, &status);
    UResourceBundle* algorithmic = ures_getByKey(system, "algorithmic", nullptr, &status);
    bool decimal = U_SUCCESS(status) && ures_getInt(radix, &status) == 10 &&
                   ures_getInt(algorithmic, &status) == 0 && U_SUCCESS(status);
    for (UResourceBundle* bundle : {algorithmic, radix, system, table, systems}) {
        ures_close(bundle);
    }
    return decimal;
}

std::string nameOf(const icu::Locale& locale)
{
    std::string name = locale.getName();
    return name.empty() ? "root" : name;
}

} // namespace

Locale::Locale(std::string id, std::string icuName) : id_(std::move(id)), icuName_(std::move(icuName)) {}

const Locale& Locale::current()
{
    Registry& r = registry();
    if (const Locale* locale = r.current.load(std::memory_order_acquire)) {
        return *locale;
    }
    std::string id;
    {
        std::lock_guard lock(r.mutex);
        id = resolveId(r.explicitId);
    }
    const Locale& locale = named(id);
    const Locale* expected = nullptr;
    // A setCurrent() that raced ahead of this first resolution wins.
    r.current.compare_exchange_strong(expected, &locale, std::memory_order_acq_rel);
    // Loaded again rather than returning `locale`, as the exchange may have lost to another
    // thread.
    return *r.current.load(std::memory_order_acquire);
}

void Locale::setCurrent(std::string_view id)
{
    Registry& r = registry();
    std::string resolved;
    {
        // The block ends before named(), which locks the same mutex: std::mutex is not recursive,
        // so calling it in here would deadlock.
        std::lock_guard lock(r.mutex);
        r.explicitId = id;
        resolved = resolveId(r.explicitId);
    }
    r.current.store(&named(resolved), std::memory_order_release);
}

const Locale& Locale::named(std::string_view id)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Keyed by the id as given, so an id is checked and warned about once, and two spellings of
    // one locale are two objects with different addresses.
    if (auto found = r.byId.find(id); found != r.byId.end()) {
        return *found->second;
    }
    std::string key(id);
    icu::Locale requested(key.c_str());
    if (!isKnownToIcu(requested)) {
        Log::warning("unknown locale " + QuotedText::excerpt(key) + ": using the root locale");
        requested = icu::Locale::getRoot();
    }
    UErrorCode status = U_ZERO_ERROR;
    auto numbers = requested.getKeywordValue<std::string>("numbers", status);
    if (!numbers.empty() && !isDecimalNumberingSystem(numbers)) {
        Log::warning("unknown numbering system " + QuotedText::excerpt(numbers) + " in locale " +
                     QuotedText::excerpt(key) + ": using Latin digits");
        numbers.clear();
        // An empty value removes the keyword.
        requested.setKeywordValue("numbers", "", status);
    }
    // Taken before the default is added, so that id() shows a numbering system only where one was
    // asked for: "de_DE" keeps that id and gets the ICU name "de_DE@numbers=latn".
    std::string localeId = nameOf(requested);
    if (numbers.empty()) {
        requested.setKeywordValue("numbers", "latn", status);
    }
    std::unique_ptr<Locale> locale(new Locale(std::move(localeId), requested.getName()));
    return *r.byId.emplace(std::move(key), std::move(locale)).first->second;
}

std::string Locale::resolveId(std::string_view explicitId)
{
    if (!explicitId.empty()) {
        return fromPosixName(explicitId);
    }
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return fromPosixName(value);
        }
    }
    return fromPosixName("");
}

std::string Locale::fromPosixName(std::string_view name)
{
    std::size_t at = name.find('@');
    std::string_view modifiers = at == std::string_view::npos ? std::string_view() : name.substr(at + 1);
    name = name.substr(0, name.find_first_of(".@"));
    // These return before the modifiers are read, so "C@numbers=arab" is plain "en_US_POSIX".
    if (name.empty() || name == "C" || name == "POSIX") {
        return "en_US_POSIX";
    }
    std::string id(name);
    // Modifiers such as "euro" or "latin" say nothing ICU uses; "numbers=" is ICU's keyword for
    // the numbering system, which the locale honours.
    constexpr std::string_view numbersKey = "numbers=";
    while (!modifiers.empty()) {
        std::string_view modifier = modifiers.substr(0, modifiers.find(';'));
        // Steps past the ';' too where there is one: "euro;numbers=arab" loses five characters and
        // leaves "numbers=arab", while the last modifier leaves nothing and ends the loop.
        modifiers.remove_prefix(std::min(modifiers.size(), modifier.size() + 1));
        if (modifier.substr(0, numbersKey.size()) == numbersKey && modifier.size() > numbersKey.size()) {
            return id + "@" + std::string(modifier);
        }
    }
    return id;
}

} // namespace Platform
