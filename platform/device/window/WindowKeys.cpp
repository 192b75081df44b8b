#include "device/window/WindowKeys.h"

#include <SDL.h>

#include <utility>

namespace Device {

namespace {

constexpr std::pair<SDL_Keycode, Key> keys[] = {
    {SDLK_TAB, Key::Tab},
    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_SPACE, Key::Space},
    {SDLK_BACKSPACE, Key::BackSpace},
    {SDLK_DELETE, Key::Delete},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_INSERT, Key::Insert},
    {SDLK_APPLICATION, Key::Menu},
    {SDLK_a, Key::A},
    {SDLK_b, Key::B},
    {SDLK_c, Key::C},
    {SDLK_d, Key::D},
    {SDLK_e, Key::E},
    {SDLK_f, Key::F},
    {SDLK_g, Key::G},
    {SDLK_h, Key::H},
    {SDLK_i, Key::I},
    {SDLK_j, Key::J},
    {SDLK_k, Key::K},
    {SDLK_l, Key::L},
    {SDLK_m, Key::M},
    {SDLK_n, Key::N},
    {SDLK_o, Key::O},
    {SDLK_p, Key::P},
    {SDLK_q, Key::Q},
    {SDLK_r, Key::R},
    {SDLK_s, Key::S},
    {SDLK_t, Key::T},
    {SDLK_u, Key::U},
    {SDLK_v, Key::V},
    {SDLK_w, Key::W},
    {SDLK_x, Key::X},
    {SDLK_y, Key::Y},
    {SDLK_z, Key::Z},
};

// Either key of a pair counts.
constexpr std::pair<Uint16, Modifiers> modifiers[] = {
    {KMOD_SHIFT, Modifiers::Shift},
    {KMOD_CTRL, Modifiers::Ctrl},
    {KMOD_ALT, Modifiers::Alt},
};

bool typesText(const KeyPress& press)
{
    return (press.isLetter() || press.key == Key::Space) && !press.has(Modifiers::Ctrl) &&
           !press.has(Modifiers::Alt);
}

} // namespace

Modifiers WindowKeys::heldModifiers(unsigned state)
{
    Modifiers held = Modifiers::None;
    for (const auto& [mask, modifier] : modifiers) {
        if ((state & mask) != 0) {
            held = held | modifier;
        }
    }
    return held;
}

std::optional<KeyPress> WindowKeys::decode(const SDL_Keysym& keysym)
{
    for (const auto& [code, key] : keys) {
        if (code != keysym.sym) {
            continue;
        }
        const KeyPress press{key, heldModifiers(keysym.mod)};
        if (typesText(press)) {
            return std::nullopt;
        }
        return press;
    }
    return std::nullopt;
}

} // namespace Device
