#pragma once

#include <string>
#include <string_view>

namespace Platform {

// UTF-16 text (as ICU hands it out) in UTF-8; an unpaired surrogate gives the empty string.
std::string toUtf8(std::u16string_view text);

} // namespace Platform
