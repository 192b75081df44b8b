#include "core/NumberFormatter.h"

#include "core/InvalidOperationError.h"

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/ustring.h>

namespace Platform {

namespace {

// ICU reads a pattern without a digit as a prefix before a default number ("abc" prints "abc0");
// a pattern like that is a mistake, not a format.
bool hasDigitPlaceholder(std::string_view pattern)
{
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'') {
            quoted = !quoted;
        } else if (!quoted && (c == '#' || c == '@' || (c >= '0' && c <= '9'))) {
            return true;
        }
    }
    return false;
}

// ICU gives no offset for pattern errors; say at least what kind of mistake it is.
std::string describe(UErrorCode status)
{
    switch (status) {
    case U_UNEXPECTED_TOKEN:
        return "a digit, separator or sign out of place";
    case U_UNQUOTED_SPECIAL:
        return "a special character (such as a second decimal separator) that must be quoted";
    case U_PATTERN_SYNTAX_ERROR:
        return "a syntax error, such as an unclosed quote";
    case U_MALFORMED_EXPONENTIAL_PATTERN:
        return "a malformed exponent";
    default:
        return u_errorName(status);
    }
}

icu::number::LocalizedNumberFormatter build(const std::string& pattern, const Locale& locale)
{
    auto invalid = [&](const std::string& reason) {
        return InvalidOperationError("invalid number format pattern \"" + pattern + "\": " + reason);
    };
    if (!hasDigitPlaceholder(pattern)) {
        throw invalid("it has no digit");
    }
    UErrorCode status = U_ZERO_ERROR;
    auto* symbols = new icu::DecimalFormatSymbols(locale.icuLocale(), status);
    // The format adopts the symbols, also when it fails.
    icu::DecimalFormat format(icu::UnicodeString::fromUTF8(pattern), symbols, status);
    if (U_FAILURE(status)) {
        throw invalid(describe(status));
    }
    const icu::number::LocalizedNumberFormatter* formatter = format.toNumberFormatter(status);
    if (U_FAILURE(status) || formatter == nullptr) {
        throw invalid(describe(status));
    }
    return *formatter;
}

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
    : pattern_(pattern), locale_(locale), formatter_(build(pattern_, locale))
{
}

std::string NumberFormatter::format(double value) const
{
    UErrorCode status = U_ZERO_ERROR;
    icu::number::FormattedNumber formatted = formatter_.formatDouble(value, status);
    const icu::UnicodeString& text = formatted.toTempString(status);
    if (U_FAILURE(status)) {
        throw InvalidOperationError("cannot format " + std::to_string(value) + " with \"" + pattern_ +
                                    "\": " + u_errorName(status));
    }
    // Formatted numbers are short: one conversion into a buffer sized for the worst case.
    std::string utf8(static_cast<std::size_t>(text.length()) * 3, '\0');
    int32_t length = 0;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &length, text.getBuffer(), text.length(),
                &status);
    utf8.resize(static_cast<std::size_t>(length));
    return utf8;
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
    return cached(pattern, Locale::current()).format(value);
}

} // namespace Platform
