#pragma once

#include <cstdint>

namespace Device {

// What a view is to assistive technology, as bits that combine (a selected button).
using AccessibilityTraits = std::uint64_t;

namespace AccessibilityTrait {
inline constexpr AccessibilityTraits none = 0;
inline constexpr AccessibilityTraits button = 1 << 0;
inline constexpr AccessibilityTraits staticText = 1 << 1;
// Its value goes up and down (increment, decrement).
inline constexpr AccessibilityTraits adjustable = 1 << 2;
inline constexpr AccessibilityTraits selected = 1 << 3;
inline constexpr AccessibilityTraits notEnabled = 1 << 4;
} // namespace AccessibilityTrait

// What assistive technology asks a view to do on its own terms.
enum class AccessibilityAction
{
    Activate,
    Increment,
    Decrement,
};

} // namespace Device
