#include "device/terminal/TerminalKeys.h"

#include <curses.h>

#include <cstdlib>
#include <memory>
#include <span>

namespace Device {

namespace {

using CodedKey = TerminalKeys::CodedKey;

constexpr Modifiers shift = Modifiers::Shift;
constexpr Modifiers ctrl = Modifiers::Ctrl;
constexpr Modifiers alt = Modifiers::Alt;

// Key codes that curses reads by the terminal's entry.
const CodedKey keyCodes[] = {
    {KEY_LEFT, {Key::Left}},         {KEY_RIGHT, {Key::Right}},         {KEY_UP, {Key::Up}},
    {KEY_DOWN, {Key::Down}},         {KEY_HOME, {Key::Home}},           {KEY_END, {Key::End}},
    {KEY_PPAGE, {Key::PageUp}},      {KEY_NPAGE, {Key::PageDown}},      {KEY_BACKSPACE, {Key::BackSpace}},
    {KEY_DC, {Key::Delete}},         {KEY_ENTER, {Key::Return}},        {KEY_BTAB, {Key::Tab, shift}},
    {KEY_SLEFT, {Key::Left, shift}}, {KEY_SRIGHT, {Key::Right, shift}}, {KEY_SHOME, {Key::Home, shift}},
    {KEY_SEND, {Key::End, shift}},
};

// Characters that raw mode delivers for keys.
const CodedKey characters[] = {
    {'\t', {Key::Tab}},  {'\r', {Key::Return}},   {'\n', {Key::Return}}, {27, {Key::Escape}},
    {' ', {Key::Space}}, {127, {Key::BackSpace}}, {8, {Key::BackSpace}},
};

// xterm's sequences for modified keys, CSI 1 ; MODIFIER letter or CSI NUMBER ; MODIFIER ~, with
// 2 for Shift, 3 Alt, 5 Ctrl and 6 Ctrl+Shift.
const struct
{
    const char* sequence;
    KeyPress press;
} sequences[] = {
    {"\033[1;2D", {Key::Left, shift}},        {"\033[1;2C", {Key::Right, shift}},
    {"\033[1;5D", {Key::Left, ctrl}},         {"\033[1;5C", {Key::Right, ctrl}},
    {"\033[1;6D", {Key::Left, ctrl | shift}}, {"\033[1;6C", {Key::Right, ctrl | shift}},
    {"\033[1;3D", {Key::Left, alt}},          {"\033[1;3C", {Key::Right, alt}},
    {"\033[1;2H", {Key::Home, shift}},        {"\033[1;2F", {Key::End, shift}},
    {"\033[3;5~", {Key::Delete, ctrl}},
};

// Ctrl with a letter: the letter's place in the alphabet, from 1 for Ctrl+A.
constexpr int ctrlA = 1;
constexpr int ctrlZ = 26;
static_assert(static_cast<int>(Key::Z) - static_cast<int>(Key::A) == ctrlZ - ctrlA);

std::optional<KeyPress> find(std::span<const CodedKey> table, int code)
{
    for (const CodedKey& row : table) {
        if (row.code == code) {
            return row.press;
        }
    }
    return std::nullopt;
}

// A key code that nothing is bound to yet, from `from` on.
int unboundCode(int from)
{
    for (;; ++from) {
        std::unique_ptr<char, decltype(&std::free)> bound(keybound(from, 0), std::free);
        if (!bound) {
            return from;
        }
    }
}

} // namespace

void TerminalKeys::learn()
{
    learned_.clear();
    int next = KEY_MAX + 1;
    for (const auto& [sequence, press] : sequences) {
        // Bound already (by the entry, or as a shifted key curses names), or not: then to a code
        // of our own. A sequence that would shadow a longer bound one (-1) stays unlearned.
        int code = key_defined(sequence);
        if (code == 0) {
            next = unboundCode(next);
            code = next++;
            if (define_key(sequence, code) != OK) {
                continue;
            }
        }
        if (code > 0) {
            learned_.push_back({code, press});
        }
    }
}

std::optional<KeyPress> TerminalKeys::decode(int code, bool isKeyCode) const
{
    if (isKeyCode) {
        std::optional<KeyPress> press = find(keyCodes, code);
        return press ? press : find(learned_, code);
    }
    if (std::optional<KeyPress> press = find(characters, code)) {
        return press;
    }
    if (code >= ctrlA && code <= ctrlZ) {
        return KeyPress{static_cast<Key>(static_cast<int>(Key::A) + code - ctrlA), ctrl};
    }
    return std::nullopt;
}

} // namespace Device
