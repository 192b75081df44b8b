/*
 * Gives the device layer's accessibility traits their UIKit names, an alias for the set and
 * constants for its values, so that a view's traits and the device's are one type and need no
 * translation.
 */
#pragma once

#include "device/AccessibilityTraits.h"

namespace UIKit {

// What a view is to assistive technology (UIView::accessibilityTraits), combined with |.
using UIAccessibilityTraits = Device::AccessibilityTraits;

// Each constant takes its value from the device layer, so no bit is defined twice.
inline constexpr UIAccessibilityTraits UIAccessibilityTraitNone = Device::AccessibilityTrait::none;
inline constexpr UIAccessibilityTraits UIAccessibilityTraitButton = Device::AccessibilityTrait::button;
inline constexpr UIAccessibilityTraits UIAccessibilityTraitStaticText =
    Device::AccessibilityTrait::staticText;
inline constexpr UIAccessibilityTraits UIAccessibilityTraitAdjustable =
    Device::AccessibilityTrait::adjustable;
inline constexpr UIAccessibilityTraits UIAccessibilityTraitSelected = Device::AccessibilityTrait::selected;
inline constexpr UIAccessibilityTraits UIAccessibilityTraitNotEnabled =
    Device::AccessibilityTrait::notEnabled;

} // namespace UIKit
