/*
 * Checks TerminalKeys::decode against a table that pairs a value read through curses with the name
 * of the key press it should give. The flag beside the value tells a curses key code from a
 * character, as both arrive as plain integers. A value that gives no press is compared as
 * "(none)", so hits and misses share one table.
 */
#include "device/terminal/TerminalKeys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using Device::TerminalKeys;

namespace {

std::string decoded(const TerminalKeys& keys, int code, bool isKeyCode)
{
    std::optional<Device::KeyPress> press = keys.decode(code, isKeyCode);
    return press ? press->name() : "(none)";
}

} // namespace

// What curses reads by the terminal's entry and what raw mode delivers; the sequences it learns
// need a terminal, and the tmux test types them.
TEST(TerminalKeys, KeyCodesAndRawCharactersAreKeyPresses)
{
    // The control characters tested here are ctrl with the letter at that place in the alphabet,
    // so 22 is ctrl+v; 8, 9, 10 and 13 are keys of their own instead.
    const struct
    {
        int code;
        bool isKeyCode;
        const char* name;
    } cases[] = {
        {KEY_LEFT, true, "Left"},
        {KEY_SRIGHT, true, "shift+Right"},
        {KEY_SHOME, true, "shift+Home"},
        {KEY_SEND, true, "shift+End"},
        {KEY_PPAGE, true, "Page_Up"},
        {KEY_NPAGE, true, "Page_Down"},
        {KEY_BTAB, true, "shift+Tab"},
        {KEY_BACKSPACE, true, "BackSpace"},
        {KEY_DC, true, "Delete"},
        {KEY_ENTER, true, "Return"},
        {KEY_F(1), true, "(none)"},
        {'\t', false, "Tab"},
        {'\r', false, "Return"},
        {'\n', false, "Return"},
        {27, false, "Escape"},
        {' ', false, "space"},
        {127, false, "BackSpace"},
        {8, false, "BackSpace"},
        {1, false, "ctrl+a"},
        {3, false, "ctrl+c"},
        {22, false, "ctrl+v"},
        {25, false, "ctrl+y"},
        {26, false, "ctrl+z"},
        {0, false, "(none)"},
        {28, false, "(none)"},
        {'a', false, "(none)"},
        {0x65E5, false, "(none)"},
    };
    TerminalKeys keys;
    for (const auto& c : cases) {
        EXPECT_EQ(decoded(keys, c.code, c.isKeyCode), c.name) << c.code << (c.isKeyCode ? " (key code)" : "");
    }
}
