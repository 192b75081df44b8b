#include "core/DecimalSymbols.h"

#include "core/Utf8.h"

#include <memory>
#include <string_view>
#include <vector>

#include <unicode/locid.h>
#include <unicode/ures.h>

namespace Platform {

namespace {

using Bundle = std::unique_ptr<UResourceBundle, decltype(&ures_close)>;

// One locale's own data, without ICU's fallback to its parents.
Bundle openOwn(const std::string& name)
{
    UErrorCode status = U_ZERO_ERROR;
    Bundle bundle(ures_openDirect(nullptr, name.c_str(), &status), &ures_close);
    if (U_FAILURE(status)) {
        bundle.reset();
    }
    return bundle;
}

// The string at `path` in `bundle` itself.
std::optional<std::u16string> stringAt(const UResourceBundle* bundle, std::initializer_list<const char*> path)
{
    UErrorCode status = U_ZERO_ERROR;
    Bundle item(nullptr, &ures_close);
    const UResourceBundle* at = bundle;
    for (const char* key : path) {
        item.reset(ures_getByKey(at, key, item.release(), &status));
        at = item.get();
    }
    int32_t length = 0;
    const UChar* text = ures_getString(at, &length, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return std::u16string(text, static_cast<std::size_t>(length));
}

// "de_CH" -> "de" -> "root" -> "".
std::string truncated(const std::string& name)
{
    if (name == "root") {
        return "";
    }
    std::size_t last = name.rfind('_');
    return last == std::string::npos ? "root" : name.substr(0, last);
}

// The locales whose data ICU reads for `name`, most specific first: a locale's explicit parent
// (%%Parent) or else its name without the last part, up to root; a locale that is an alias
// (%%ALIAS) stands for the one it names.
std::vector<Bundle> fallbackChain(std::string name)
{
    std::vector<Bundle> chain;
    // Bounded, so that a cycle in the data cannot hang the formatter.
    for (int step = 0; step < 32 && !name.empty(); ++step) {
        Bundle bundle = openOwn(name);
        if (!bundle) {
            name = truncated(name);
            continue;
        }
        if (auto alias = stringAt(bundle.get(), {"%%ALIAS"})) {
            name = Utf8::fromUtf16(*alias);
            continue;
        }
        auto parent = stringAt(bundle.get(), {"%%Parent"});
        chain.push_back(std::move(bundle));
        name = parent ? Utf8::fromUtf16(*parent) : truncated(name);
    }
    return chain;
}

// CLDR's "no value here" marker, which makes a locale inherit the value after all.
constexpr std::u16string_view noInheritanceMarker = u"\u2205\u2205\u2205";

} // namespace

std::optional<DecimalSymbols> DecimalSymbols::of(const Locale& locale)
{
    icu::Locale icuLocale(locale.icuName().c_str());
    UErrorCode status = U_ZERO_ERROR;
    if (icuLocale.getKeywordValue<std::string>("numbers", status) != "latn") {
        return std::nullopt;
    }
    std::string name = icuLocale.getBaseName();
    std::vector<Bundle> chain = fallbackChain(name.empty() ? "root" : name);
    auto symbol = [&](const char* key, const char* lastResort) {
        for (const Bundle& bundle : chain) {
            auto value = stringAt(bundle.get(), {"NumberElements", "latn", "symbols", key});
            if (value && *value != noInheritanceMarker) {
                return Utf8::fromUtf16(*value);
            }
        }
        return std::string(lastResort);
    };
    DecimalSymbols symbols;
    symbols.decimalSeparator = symbol("decimal", ".");
    symbols.groupingSeparator = symbol("group", ",");
    symbols.minusSign = symbol("minusSign", "-");
    symbols.infinity = symbol("infinity", "\u221E");
    symbols.notANumber = symbol("nan", "NaN");
    return symbols;
}

} // namespace Platform
