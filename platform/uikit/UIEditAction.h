#pragma once

#include <cstdint>

namespace UIKit {

// The standard editing commands a responder may offer, in the order the edit menu lists them.
enum class UIEditAction : std::uint8_t
{
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
};

} // namespace UIKit
