#include "device/window/WindowKeys.h"

#include "core/Utf8.h"
#include "device/window/XServer.h"

#include <SDL.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
// Xlib's event names are macros; this file's KeyPress is the device's.
#undef KeyPress

#include <cstdint>
#include <string>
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
    // The PC keyboard's Menu key comes as SDL's "Application" key; USB's own Menu key as Menu.
    {SDLK_APPLICATION, Key::Menu},
    {SDLK_MENU, Key::Menu},
    {SDLK_F10, Key::F10},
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

// The keysyms of the keys whose SDL keycode is no character.
constexpr std::pair<SDL_Keycode, KeySym> keysyms[] = {
    {SDLK_RETURN, XK_Return},
    {SDLK_ESCAPE, XK_Escape},
    {SDLK_BACKSPACE, XK_BackSpace},
    {SDLK_TAB, XK_Tab},
    {SDLK_DELETE, XK_Delete},
    {SDLK_INSERT, XK_Insert},
    {SDLK_HOME, XK_Home},
    {SDLK_END, XK_End},
    {SDLK_PAGEUP, XK_Page_Up},
    {SDLK_PAGEDOWN, XK_Page_Down},
    {SDLK_LEFT, XK_Left},
    {SDLK_RIGHT, XK_Right},
    {SDLK_UP, XK_Up},
    {SDLK_DOWN, XK_Down},
    {SDLK_LSHIFT, XK_Shift_L},
    {SDLK_RSHIFT, XK_Shift_R},
    {SDLK_LCTRL, XK_Control_L},
    {SDLK_RCTRL, XK_Control_R},
    {SDLK_LALT, XK_Alt_L},
    {SDLK_RALT, XK_Alt_R},
    {SDLK_LGUI, XK_Super_L},
    {SDLK_RGUI, XK_Super_R},
    {SDLK_CAPSLOCK, XK_Caps_Lock},
    {SDLK_NUMLOCKCLEAR, XK_Num_Lock},
    // The PC keyboard's Menu key is SDL's "Application" key.
    {SDLK_APPLICATION, XK_Menu},
    {SDLK_MENU, XK_Menu},
    {SDLK_KP_ENTER, XK_KP_Enter},
    {SDLK_KP_0, XK_KP_Insert},
    {SDLK_KP_PERIOD, XK_KP_Delete},
    {SDLK_F1, XK_F1},
    {SDLK_F2, XK_F2},
    {SDLK_F3, XK_F3},
    {SDLK_F4, XK_F4},
    {SDLK_F5, XK_F5},
    {SDLK_F6, XK_F6},
    {SDLK_F7, XK_F7},
    {SDLK_F8, XK_F8},
    {SDLK_F9, XK_F9},
    {SDLK_F10, XK_F10},
    {SDLK_F11, XK_F11},
    {SDLK_F12, XK_F12},
};

constexpr std::pair<Uint16, std::uint32_t> masks[] = {
    {KMOD_SHIFT, ShiftMask}, {KMOD_CAPS, LockMask}, {KMOD_CTRL, ControlMask},
    {KMOD_ALT, Mod1Mask},    {KMOD_NUM, Mod2Mask},  {KMOD_GUI, Mod4Mask},
};

// The character a keysym stands for (Latin-1 and the Unicode keysyms), or 0.
std::uint32_t characterOf(KeySym keysym)
{
    if ((keysym >= 0x20 && keysym < 0x7f) || (keysym >= 0xa0 && keysym <= 0xff)) {
        return static_cast<std::uint32_t>(keysym);
    }
    if (keysym >= 0x1000100 && keysym <= 0x110ffff) {
        return static_cast<std::uint32_t>(keysym - 0x1000000);
    }
    return 0;
}

bool typesText(const KeyPress& press)
{
    return (press.isLetter() || press.key == Key::Space) && !press.has(Modifiers::Ctrl) &&
           !press.has(Modifiers::Alt);
}

} // namespace

Modifiers WindowKeys::heldModifiers(unsigned state)
{
    // Value-initialised: Xlib, included here, defines None as a macro.
    Modifiers held{};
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

KeyStroke WindowKeys::stroke(const SDL_KeyboardEvent& event, SDL_Window& window)
{
    KeyStroke stroke;
    stroke.pressed = event.type == SDL_KEYDOWN;
    stroke.time = event.timestamp;
    for (const auto& [mod, mask] : masks) {
        if ((event.keysym.mod & mod) != 0) {
            stroke.modifiers |= mask;
        }
    }
    // A character key's SDL keycode is its unshifted character, which is its keysym too.
    KeySym keysym = event.keysym.sym < 0x100 ? static_cast<KeySym>(event.keysym.sym) : NoSymbol;
    for (const auto& [code, sym] : keysyms) {
        if (code == event.keysym.sym) {
            keysym = sym;
        }
    }
    if (::Display* x = XServer::x11Display(window); x != nullptr && keysym != NoSymbol) {
        stroke.keycode = XKeysymToKeycode(x, keysym);
        // The level the modifiers choose, as X's own key event would name it.
        if (stroke.keycode != 0 && (stroke.modifiers & ShiftMask) != 0) {
            const KeySym shifted = XkbKeycodeToKeysym(x, static_cast<KeyCode>(stroke.keycode), 0, 1);
            keysym = shifted != NoSymbol ? shifted : keysym;
        }
    } else if ((stroke.modifiers & ShiftMask) != 0 && keysym >= 'a' && keysym <= 'z') {
        keysym -= 'a' - 'A';
    }
    stroke.keysym = static_cast<std::uint32_t>(keysym);
    if (const std::uint32_t character = characterOf(keysym); character != 0) {
        stroke.text = Platform::Utf8::encode(character);
    } else if (const char* name = keysym != NoSymbol ? XKeysymToString(keysym) : nullptr) {
        stroke.text = name;
    } else {
        // A reader echoes the key by its name, and an empty one it cannot take (Orca fails on it).
        stroke.text = SDL_GetKeyName(event.keysym.sym);
    }
    return stroke;
}

} // namespace Device
