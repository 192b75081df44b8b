#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Device {

// The keys a person can press. The letters, A to Z in order and last, are keys with Ctrl or Alt;
// the text they type otherwise reaches the app as text.
enum class Key : std::uint8_t
{
    Tab,
    Return,
    Escape,
    Space,
    BackSpace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Menu,
    F10,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

// The modifiers held with a key; combined with |.
enum class Modifiers : std::uint8_t
{
    None = 0,
    Shift = 1,
    Ctrl = 2,
    Alt = 4,
};

constexpr Modifiers operator|(Modifiers a, Modifiers b)
{
    return static_cast<Modifiers>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr bool holds(Modifiers held, Modifiers modifier)
{
    return (static_cast<std::uint8_t>(held) & static_cast<std::uint8_t>(modifier)) != 0;
}

// One key press as the displays deliver it and UIKit receives it.
struct KeyPress
{
    constexpr KeyPress() = default;
    // A key alone is a press without modifiers.
    constexpr KeyPress(Key key, Modifiers modifiers = Modifiers::None) : key(key), modifiers(modifiers) {}

    Key key = Key::Tab;
    Modifiers modifiers = Modifiers::None;

    bool isLetter() const { return key >= Key::A && key <= Key::Z; }
    bool has(Modifiers modifier) const { return holds(modifiers, modifier); }

    // The name as xdotool writes it: the modifiers held, in the order ctrl, alt, shift, then the
    // key, joined by "+" ("ctrl+shift+Left", "BackSpace", "ctrl+a").
    std::string name() const;
    // The press a name means, its modifiers in any order; nullopt when it names no key.
    static std::optional<KeyPress> named(std::string_view name);

    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

} // namespace Device
