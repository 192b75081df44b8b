#include "core/LocaleData.h"

#include "core/Utf8.h"

#include <string_view>

#include <unicode/ures.h>

namespace Platform {

namespace {

using Bundle = std::unique_ptr<UResourceBundle, decltype(&ures_close)>;

// One locale's own data, without ICU's fallback to its parents.
UResourceBundle* openOwn(const std::string& name)
{
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_openDirect(nullptr, name.c_str(), &status);
    if (U_FAILURE(status)) {
        ures_close(bundle);
        return nullptr;
    }
    return bundle;
}

// The string at `path` (or at `index` of the array there) in `bundle` itself.
std::optional<std::u16string> stringAt(const UResourceBundle* bundle, const std::vector<const char*>& path,
                                       std::optional<int> index = std::nullopt)
{
    UErrorCode status = U_ZERO_ERROR;
    Bundle item(nullptr, &ures_close);
    const UResourceBundle* at = bundle;
    for (const char* key : path) {
        item.reset(ures_getByKey(at, key, item.release(), &status));
        at = item.get();
    }
    int32_t length = 0;
    const UChar* text =
        index ? ures_getStringByIndex(at, *index, &length, &status) : ures_getString(at, &length, &status);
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

// CLDR's "no value here" marker, which makes a locale inherit the value after all.
constexpr std::u16string_view noInheritanceMarker = u"\u2205\u2205\u2205";

} // namespace

void LocaleData::Close::operator()(UResourceBundle* bundle) const
{
    ures_close(bundle);
}

LocaleData::LocaleData(const std::string& name)
{
    std::string next = name.empty() ? "root" : name;
    // Bounded, so that a cycle in the data cannot hang.
    for (int step = 0; step < 32 && !next.empty(); ++step) {
        std::unique_ptr<UResourceBundle, Close> bundle(openOwn(next));
        if (!bundle) {
            next = truncated(next);
            continue;
        }
        if (auto alias = stringAt(bundle.get(), {"%%ALIAS"})) {
            next = Utf8::fromUtf16(*alias);
            continue;
        }
        // The locale the data is really of: ICU opens a deprecated name's replacement in its place
        // (zh_TW's data is zh_Hant_TW's), whose parents are that one's.
        UErrorCode status = U_ZERO_ERROR;
        const char* actual = ures_getLocaleByType(bundle.get(), ULOC_ACTUAL_LOCALE, &status);
        if (U_SUCCESS(status) && actual != nullptr && *actual != '\0') {
            next = actual;
        }
        auto parent = stringAt(bundle.get(), {"%%Parent"});
        chain_.push_back(std::move(bundle));
        next = parent ? Utf8::fromUtf16(*parent) : truncated(next);
    }
}

LocaleData::~LocaleData() = default;
LocaleData::LocaleData(LocaleData&&) noexcept = default;
LocaleData& LocaleData::operator=(LocaleData&&) noexcept = default;

std::optional<std::string> LocaleData::find(const std::vector<const char*>& path,
                                            std::optional<int> index) const
{
    for (const auto& bundle : chain_) {
        auto value = stringAt(bundle.get(), path, index);
        if (value && *value != noInheritanceMarker) {
            return Utf8::fromUtf16(*value);
        }
    }
    return std::nullopt;
}

} // namespace Platform
