#include "core/IcuNumberFormat.h"

#include "core/InvalidOperationError.h"
#include "core/Utf8.h"

#include <dlfcn.h>
#include <string_view>

#include <unicode/unum.h>
#include <unicode/ustring.h>

// ICU's functions carry its version ("unum_open" is the macro for "unum_open_72"): the name to look
// up is the macro's expansion.
#define TAVREL_ICU_SYMBOL(function) TAVREL_ICU_QUOTE(function)
#define TAVREL_ICU_QUOTE(name) #name

namespace Platform {

namespace {

// The functions of libicui18n that formatting uses, looked up once.
struct I18n
{
    decltype(&unum_open) open;
    decltype(&unum_close) close;
    decltype(&unum_formatDouble) formatDouble;
};

const I18n& i18n()
{
    static const I18n loaded = [] {
        // The library of the ICU whose headers this was built with.
        const std::string library = "libicui18n.so." U_ICU_VERSION_SHORT;
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            throw InvalidOperationError("ICU's number formatting did not load: " + std::string(dlerror()));
        }
        auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            if (function == nullptr) {
                throw InvalidOperationError(library + " has no " + name);
            }
        };
        I18n functions{};
        find(functions.open, TAVREL_ICU_SYMBOL(unum_open));
        find(functions.close, TAVREL_ICU_SYMBOL(unum_close));
        find(functions.formatDouble, TAVREL_ICU_SYMBOL(unum_formatDouble));
        return functions;
    }();
    return loaded;
}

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

} // namespace

IcuNumberFormat::IcuNumberFormat(const std::string& pattern, const Locale& locale) : pattern_(pattern)
{
    auto invalid = [&](const std::string& reason) {
        return InvalidOperationError("invalid number format pattern \"" + pattern + "\": " + reason);
    };
    if (!hasDigitPlaceholder(pattern)) {
        throw invalid("it has no digit");
    }
    UErrorCode status = U_ZERO_ERROR;
    std::u16string text(pattern.size(), u'\0');
    int32_t length = 0;
    u_strFromUTF8(text.data(), static_cast<int32_t>(text.size()), &length, pattern.data(),
                  static_cast<int32_t>(pattern.size()), &status);
    if (U_FAILURE(status)) {
        throw invalid("it is not UTF-8");
    }
    UParseError parseError;
    format_ = i18n().open(UNUM_PATTERN_DECIMAL, text.data(), length, locale.icuName().c_str(), &parseError,
                          &status);
    if (U_FAILURE(status)) {
        i18n().close(static_cast<UNumberFormat*>(format_));
        throw invalid(describe(status));
    }
}

IcuNumberFormat::~IcuNumberFormat()
{
    i18n().close(static_cast<UNumberFormat*>(format_));
}

std::string IcuNumberFormat::format(double value) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::u16string text(64, u'\0');
    {
        std::lock_guard lock(mutex_);
        auto* format = static_cast<const UNumberFormat*>(format_);
        int32_t length = i18n().formatDouble(format, value, text.data(), static_cast<int32_t>(text.size()),
                                             nullptr, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            status = U_ZERO_ERROR;
            text.resize(static_cast<std::size_t>(length));
            length = i18n().formatDouble(format, value, text.data(), length, nullptr, &status);
        }
        text.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    }
    if (U_FAILURE(status)) {
        throw InvalidOperationError("cannot format " + std::to_string(value) + " with \"" + pattern_ +
                                    "\": " + u_errorName(status));
    }
    return Utf8::fromUtf16(text);
}

} // namespace Platform
