#include "core/Locale.h"

#include "core/Log.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include <unicode/ures.h>

namespace Platform {

namespace {

struct Registry
{
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Locale>, std::less<>> byId;
    std::string explicitId;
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
        known = U_SUCCESS(actualStatus) && actual != "root";
    }
    ures_close(bundle);
    return known;
}

} // namespace

Locale::Locale(const icu::Locale& base) : id_(base.getName()), icuLocale_(base)
{
    if (id_.empty()) {
        id_ = "root";
    }
    UErrorCode status = U_ZERO_ERROR;
    icuLocale_.setKeywordValue("numbers", "latn", status);
}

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
    return *r.current.load(std::memory_order_acquire);
}

void Locale::setCurrent(std::string_view id)
{
    Registry& r = registry();
    std::string resolved;
    {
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
    if (auto found = r.byId.find(id); found != r.byId.end()) {
        return *found->second;
    }
    std::string key(id);
    icu::Locale requested(key.c_str());
    std::unique_ptr<Locale> locale;
    if (isKnownToIcu(requested)) {
        locale.reset(new Locale(requested));
    } else {
        Log::warning("unknown locale \"" + key + "\": using the root locale");
        locale.reset(new Locale(icu::Locale::getRoot()));
    }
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
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") {
        return "en_US_POSIX";
    }
    return std::string(name);
}

} // namespace Platform
