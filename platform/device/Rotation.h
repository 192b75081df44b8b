#pragma once

namespace Device {

// A quarter turn of the device, as a person turns a phone in their hand: counter-clockwise (its top
// to the left) or clockwise.
enum class Rotation
{
    Left,
    Right,
};

} // namespace Device
