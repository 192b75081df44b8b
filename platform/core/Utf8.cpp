#include "core/Utf8.h"

#include <unicode/ustring.h>

namespace Platform {

std::string toUtf8(std::u16string_view text)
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

} // namespace Platform
