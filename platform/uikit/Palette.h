#pragma once

#include "device/Geometry.h"

namespace UIKit {

// The flat phone look's colours.
struct Palette
{
    static constexpr Device::Color tint{0x00, 0x7A, 0xFF};
    static constexpr Device::Color white{0xFF, 0xFF, 0xFF};
    static constexpr Device::Color text{0x1C, 0x1C, 0x1E};
    static constexpr Device::Color placeholder{0xA0, 0xA0, 0xA8};
    static constexpr Device::Color fieldBorder{0xC8, 0xC8, 0xCE};
    static constexpr Device::Color track{0xD1, 0xD1, 0xD6};
    static constexpr Device::Color thumbBorder{0x00, 0x00, 0x00, 0x30};
    static constexpr Device::Color dimming{0x00, 0x00, 0x00, 0x66};
    static constexpr Device::Color alertBackground{0xF2, 0xF2, 0xF7};
    static constexpr Device::Color separator{0xC6, 0xC6, 0xC8};
    static constexpr Device::Color statusBar{0xF9, 0xF9, 0xF9};
    // The tint, half covering what is behind.
    static constexpr Device::Color focusRing{0x00, 0x7A, 0xFF, 0x99};
    // The band behind selected text: the tint, light enough to read dark text on.
    static constexpr Device::Color selection{0x00, 0x7A, 0xFF, 0x40};

    // A highlighted control's colour: the same hue, darker.
    static constexpr Device::Color darker(Device::Color color)
    {
        auto scale = [](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * 6 / 10); };
        return {scale(color.red), scale(color.green), scale(color.blue), color.alpha};
    }
};

} // namespace UIKit
