#include "core/NumberFormatter.h"

#include "core/DecimalSymbols.h"
#include "core/IcuNumberFormat.h"

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace Platform {

namespace {

struct Key
{
    const Locale* locale;
    std::string_view pattern;
    bool operator==(const Key&) const = default;
};

struct KeyHash
{
    std::size_t operator()(const Key& key) const noexcept
    {
        return std::hash<std::string_view>()(key.pattern) ^ std::hash<const Locale*>()(key.locale);
    }
};

struct Cache
{
    std::shared_mutex mutex;
    // Keys view the pattern owned by their formatter, which never moves.
    std::unordered_map<Key, std::unique_ptr<NumberFormatter>, KeyHash> formatters;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

} // namespace

NumberFormatter::NumberFormatter(std::string_view pattern, const Locale& locale)
    : pattern_(pattern), locale_(locale)
{
    if (auto digits = PlainNumberFormat::Digits::of(pattern_)) {
        if (auto symbols = DecimalSymbols::of(locale_)) {
            plain_.emplace(*digits, std::move(*symbols));
            return;
        }
    }
    icu_ = std::make_unique<IcuNumberFormat>(pattern_, locale_);
}

NumberFormatter::~NumberFormatter() = default;

std::string NumberFormatter::format(double value) const
{
    return plain_ ? plain_->format(value) : icu_->format(value);
}

const NumberFormatter& NumberFormatter::cached(std::string_view pattern, const Locale& locale)
{
    Cache& c = cache();
    Key key{&locale, pattern};
    {
        std::shared_lock lock(c.mutex);
        if (auto found = c.formatters.find(key); found != c.formatters.end()) {
            return *found->second;
        }
    }
    // Built outside the lock: ICU set-up is slow, and a pattern error must not hold others up.
    auto formatter = std::make_unique<NumberFormatter>(pattern, locale);
    std::unique_lock lock(c.mutex);
    Key owned{&locale, formatter->pattern()};
    // A thread that built the same formatter meanwhile wins; ours is dropped.
    return *c.formatters.try_emplace(owned, std::move(formatter)).first->second;
}

std::string NumberFormatter::format(double value, std::string_view pattern)
{
    const Locale& locale = Locale::current();
    // A caller formats with one pattern again and again: the last formatter this thread used
    // needs no lock. Cached formatters live as long as the process.
    thread_local const NumberFormatter* last = nullptr;
    if (last == nullptr || &last->locale() != &locale || last->pattern() != pattern) {
        last = &cached(pattern, locale);
    }
    return last->format(value);
}

} // namespace Platform
