/*
 * Turns key presses into names and back through two constant tables, so both directions share one
 * spelling. Writing goes through the modifier table in its order and then looks up the key;
 * reading cuts modifiers off the front and matches what is left as the key. A name written here
 * reads back as an equal press.
 */
#include "device/KeyPress.h"

#include <utility>

namespace Device {

namespace {

// Every key by its xdotool name: the one table that scripts, the test scenes and error messages
// read and write key presses by.
constexpr std::pair<Key, std::string_view> keyNames[] = {
    {Key::Tab, "Tab"},
    {Key::Return, "Return"},
    {Key::Escape, "Escape"},
    {Key::Space, "space"},
    {Key::BackSpace, "BackSpace"},
    {Key::Delete, "Delete"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::PageUp, "Page_Up"},
    {Key::PageDown, "Page_Down"},
    {Key::Insert, "Insert"},
    {Key::Menu, "Menu"},
    {Key::F10, "F10"},
    {Key::A, "a"},
    {Key::B, "b"},
    {Key::C, "c"},
    {Key::D, "d"},
    {Key::E, "e"},
    {Key::F, "f"},
    {Key::G, "g"},
    {Key::H, "h"},
    {Key::I, "i"},
    {Key::J, "j"},
    {Key::K, "k"},
    {Key::L, "l"},
    {Key::M, "m"},
    {Key::N, "n"},
    {Key::O, "o"},
    {Key::P, "p"},
    {Key::Q, "q"},
    {Key::R, "r"},
    {Key::S, "s"},
    {Key::T, "t"},
    {Key::U, "u"},
    {Key::V, "v"},
    {Key::W, "w"},
    {Key::X, "x"},
    {Key::Y, "y"},
    {Key::Z, "z"},
};

// In the order names write them.
constexpr std::pair<Modifiers, std::string_view> modifierNames[] = {
    {Modifiers::Ctrl, "ctrl"},
    {Modifiers::Alt, "alt"},
    {Modifiers::Shift, "shift"},
};

} // namespace

std::string KeyPress::name() const
{
    std::string name;
    for (const auto& [modifier, modifierName] : modifierNames) {
        if (has(modifier)) {
            name += std::string(modifierName) + "+";
        }
    }
    for (const auto& [each, keyName] : keyNames) {
        if (each == key) {
            name += keyName;
            break;
        }
    }
    return name;
}

std::optional<KeyPress> KeyPress::named(std::string_view name)
{
    KeyPress press;
    std::size_t plus;
    // Each pass cuts one modifier off the front: "ctrl+shift+Left" gives "ctrl", then "shift", and
    // leaves "Left" for the key table.
    while ((plus = name.find('+')) != std::string_view::npos) {
        std::string_view part = name.substr(0, plus);
        name.remove_prefix(plus + 1);
        bool known = false;
        for (const auto& [modifier, modifierName] : modifierNames) {
            // A modifier that is already held does not count as known, so "ctrl+ctrl+a" is
            // refused, as is the empty part in "+a".
            if (part == modifierName && !press.has(modifier)) {
                press.modifiers = press.modifiers | modifier;
                known = true;
            }
        }
        if (!known) {
            return std::nullopt;
        }
    }
    // The match is exact, case included: "a" names a key and "A" does not. Nothing after the last
    // "+", as in "ctrl+", matches no row either.
    for (const auto& [key, keyName] : keyNames) {
        if (name == keyName) {
            press.key = key;
            return press;
        }
    }
    return std::nullopt;
}

} // namespace Device
