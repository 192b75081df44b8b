#include "core/IcuNumberFormat.h"

#include "core/InvalidOperationError.h"

#include <dlfcn.h>
#include <string_view>
#include <vector>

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
    decltype(&unum_getAttribute) getAttribute;
    decltype(&unum_getDoubleAttribute) getDoubleAttribute;
    decltype(&unum_getTextAttribute) getTextAttribute;
    decltype(&unum_getSymbol) getSymbol;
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
        find(functions.getAttribute, TAVREL_ICU_SYMBOL(unum_getAttribute));
        find(functions.getDoubleAttribute, TAVREL_ICU_SYMBOL(unum_getDoubleAttribute));
        find(functions.getTextAttribute, TAVREL_ICU_SYMBOL(unum_getTextAttribute));
        find(functions.getSymbol, TAVREL_ICU_SYMBOL(unum_getSymbol));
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

std::string utf8(const std::u16string& text)
{
    // A UTF-16 unit becomes at most three bytes.
    std::string result(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(result.data(), static_cast<int32_t>(result.size()), &length, text.data(),
                static_cast<int32_t>(text.size()), &status);
    result.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return result;
}

// Calls an ICU function that fills a buffer, again with a buffer of the size it asks for when the
// first is too small.
template <class Fill> std::u16string filled(Fill fill, UErrorCode& status)
{
    std::u16string text(64, u'\0');
    int32_t length = fill(text.data(), static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        text.resize(static_cast<std::size_t>(length));
        length = fill(text.data(), length, &status);
    }
    text.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return text;
}

bool isPlainPattern(std::string_view pattern)
{
    return pattern.find_first_not_of("#0,.") == std::string_view::npos;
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
    UParseError where;
    format_ =
        i18n().open(UNUM_PATTERN_DECIMAL, text.data(), length, locale.icuName().c_str(), &where, &status);
    if (U_FAILURE(status)) {
        i18n().close(static_cast<UNumberFormat*>(format_));
        throw invalid(describe(status));
    }
}

IcuNumberFormat::~IcuNumberFormat()
{
    i18n().close(static_cast<UNumberFormat*>(format_));
}

std::optional<PlainNumberFormat> IcuNumberFormat::plain() const
{
    const I18n& icu = i18n();
    auto* format = static_cast<const UNumberFormat*>(format_);
    auto attribute = [&](UNumberFormatAttribute which) { return icu.getAttribute(format, which); };
    UErrorCode status = U_ZERO_ERROR;
    auto text = [&](UNumberFormatTextAttribute which) {
        return filled([&](UChar* buffer, int32_t size,
                          UErrorCode* s) { return icu.getTextAttribute(format, which, buffer, size, s); },
                      status);
    };
    auto symbol = [&](UNumberFormatSymbol which) {
        return utf8(filled([&](UChar* buffer, int32_t size,
                               UErrorCode* s) { return icu.getSymbol(format, which, buffer, size, s); },
                           status));
    };
    bool plain = isPlainPattern(pattern_) && attribute(UNUM_MIN_INTEGER_DIGITS) >= 1 &&
                 attribute(UNUM_MULTIPLIER) == 1 && attribute(UNUM_SCALE) == 0 &&
                 attribute(UNUM_ROUNDING_MODE) == UNUM_ROUND_HALFEVEN &&
                 !attribute(UNUM_SIGNIFICANT_DIGITS_USED) &&
                 icu.getDoubleAttribute(format, UNUM_ROUNDING_INCREMENT) == 0 &&
                 attribute(UNUM_MINIMUM_GROUPING_DIGITS) <= 1 && attribute(UNUM_FORMAT_WIDTH) <= 0 &&
                 text(UNUM_POSITIVE_PREFIX).empty() && text(UNUM_POSITIVE_SUFFIX).empty() &&
                 text(UNUM_NEGATIVE_SUFFIX).empty();
    if (!plain) {
        return std::nullopt;
    }
    PlainNumberFormat::Digits digits;
    digits.minInteger = attribute(UNUM_MIN_INTEGER_DIGITS);
    digits.minFraction = attribute(UNUM_MIN_FRACTION_DIGITS);
    digits.maxFraction = attribute(UNUM_MAX_FRACTION_DIGITS);
    if (attribute(UNUM_GROUPING_USED)) {
        digits.grouping = attribute(UNUM_GROUPING_SIZE);
        digits.secondaryGrouping = attribute(UNUM_SECONDARY_GROUPING_SIZE);
    }
    digits.decimalSeparatorAlwaysShown = attribute(UNUM_DECIMAL_ALWAYS_SHOWN) != 0;

    PlainNumberFormat::Symbols symbols;
    const UNumberFormatSymbol digitSymbols[] = {
        UNUM_ZERO_DIGIT_SYMBOL,  UNUM_ONE_DIGIT_SYMBOL,  UNUM_TWO_DIGIT_SYMBOL, UNUM_THREE_DIGIT_SYMBOL,
        UNUM_FOUR_DIGIT_SYMBOL,  UNUM_FIVE_DIGIT_SYMBOL, UNUM_SIX_DIGIT_SYMBOL, UNUM_SEVEN_DIGIT_SYMBOL,
        UNUM_EIGHT_DIGIT_SYMBOL, UNUM_NINE_DIGIT_SYMBOL};
    for (std::size_t i = 0; i < symbols.digits.size(); ++i) {
        symbols.digits[i] = symbol(digitSymbols[i]);
    }
    symbols.decimalSeparator = symbol(UNUM_DECIMAL_SEPARATOR_SYMBOL);
    symbols.groupingSeparator = symbol(UNUM_GROUPING_SEPARATOR_SYMBOL);
    symbols.infinity = symbol(UNUM_INFINITY_SYMBOL);
    symbols.notANumber = symbol(UNUM_NAN_SYMBOL);
    symbols.negativePrefix = utf8(text(UNUM_NEGATIVE_PREFIX));
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return PlainNumberFormat(digits, std::move(symbols));
}

std::string IcuNumberFormat::format(double value) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::u16string text;
    {
        std::lock_guard lock(mutex_);
        text = filled(
            [&](UChar* buffer, int32_t size, UErrorCode* s) {
                return i18n().formatDouble(static_cast<const UNumberFormat*>(format_), value, buffer, size,
                                           nullptr, s);
            },
            status);
    }
    if (U_FAILURE(status)) {
        throw InvalidOperationError("cannot format " + std::to_string(value) + " with \"" + pattern_ +
                                    "\": " + u_errorName(status));
    }
    return utf8(text);
}

} // namespace Platform
