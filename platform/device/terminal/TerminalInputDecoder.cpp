#include "device/terminal/TerminalInputDecoder.h"

#include "core/Utf8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace Device {

namespace {

using Event = TerminalInputDecoder::Event;

constexpr char escapeByte = 0x1B;
constexpr std::string_view replacement = "\xEF\xBF\xBD";

void addText(std::vector<Event>& events, std::string_view text)
{
    if (!events.empty() && events.back().kind == Event::Kind::Text) {
        events.back().text += text;
    } else {
        Event event;
        event.text = text;
        events.push_back(std::move(event));
    }
}

void addKey(std::vector<Event>& events, KeyPress press)
{
    Event event;
    event.kind = Event::Kind::Key;
    event.key = press;
    events.push_back(std::move(event));
}

struct CodedKey
{
    int code;
    KeyPress press;
};

std::optional<KeyPress> find(std::span<const CodedKey> table, int code)
{
    for (const CodedKey& row : table) {
        if (row.code == code) {
            return row.press;
        }
    }
    return std::nullopt;
}

// The C0 controls and DEL that raw mode delivers for keys; every other one from 1 to 26 is Ctrl
// with the letter at that place in the alphabet (Ctrl+C and Ctrl+Z among them, which raw mode makes
// no signals of).
const CodedKey controls[] = {
    {'\t', {Key::Tab}},       {'\r', {Key::Return}},    {'\n', {Key::Return}},
    {0x08, {Key::BackSpace}}, {0x7F, {Key::BackSpace}},
};
constexpr int ctrlA = 1;
constexpr int ctrlZ = 26;
static_assert(static_cast<int>(Key::Z) - static_cast<int>(Key::A) == ctrlZ - ctrlA);

// The final byte of a cursor key's sequence, CSI [1;MODIFIERS] FINAL or SS3 FINAL; SS3 M is the
// keypad's Enter.
const CodedKey cursorKeys[] = {
    {'A', {Key::Up}},
    {'B', {Key::Down}},
    {'C', {Key::Right}},
    {'D', {Key::Left}},
    {'H', {Key::Home}},
    {'F', {Key::End}},
    {'Z', {Key::Tab, Modifiers::Shift}},
};
const CodedKey keypadKeys[] = {
    {'M', {Key::Return}},
};

// The number of an editing key's sequence, CSI NUMBER [;MODIFIERS] ~; the Menu key comes as the
// VT220's Do key (29) from xterm and rxvt.
const CodedKey editingKeys[] = {
    {1, {Key::Home}},   {7, {Key::Home}},     {4, {Key::End}},    {8, {Key::End}},  {3, {Key::Delete}},
    {5, {Key::PageUp}}, {6, {Key::PageDown}}, {2, {Key::Insert}}, {21, {Key::F10}}, {29, {Key::Menu}},
};

// xterm's modifier parameter: one more than the sum of these.
const std::pair<int, Modifiers> modifierBits[] = {
    {1, Modifiers::Shift},
    {2, Modifiers::Alt},
    {4, Modifiers::Ctrl},
};

Modifiers modifiersOf(int parameter)
{
    Modifiers held = Modifiers::None;
    for (const auto& [bit, modifier] : modifierBits) {
        if (parameter > 1 && ((parameter - 1) & bit) != 0) {
            held = held | modifier;
        }
    }
    return held;
}

void control(std::vector<Event>& events, char byte)
{
    if (std::optional<KeyPress> press = find(controls, byte)) {
        addKey(events, *press);
    } else if (byte >= ctrlA && byte <= ctrlZ) {
        addKey(events, {static_cast<Key>(static_cast<int>(Key::A) + byte - ctrlA), Modifiers::Ctrl});
    }
}

// The key of a sequence's code in the table, with the modifiers its parameter names.
void codedKey(std::vector<Event>& events, std::span<const CodedKey> table, int code, int modifiers)
{
    std::optional<KeyPress> press = find(table, code);
    if (!press) {
        return;
    }
    press->modifiers = press->modifiers | modifiersOf(modifiers);
    addKey(events, *press);
}

// A letter key by its character's code (either case: Shift is among the modifiers), as the sequences
// that tell Ctrl+Shift+Z from Ctrl+Z send it; other codes mean nothing.
void letter(std::vector<Event>& events, int code, int modifiers)
{
    if (code >= 'A' && code <= 'Z') {
        code += 'a' - 'A';
    }
    if (code < 'a' || code > 'z') {
        return;
    }
    const KeyPress press{static_cast<Key>(static_cast<int>(Key::A) + code - 'a'), modifiersOf(modifiers)};
    if (press.has(Modifiers::Ctrl) || press.has(Modifiers::Alt)) {
        addKey(events, press);
    } else {
        // Without Ctrl or Alt a letter is what it types.
        addText(events,
                std::string(1, static_cast<char>(press.has(Modifiers::Shift) ? code - 'a' + 'A' : code)));
    }
}

// Button 1 of a mouse report, and a press of button 3 (the right one, its code 2): button 2, the
// wheel, motion without a button and button 3's release mean nothing. X10's release names no
// button (code 3); SGR's does.
void mouse(std::vector<Event>& events, int buttons, int column, int row, bool released)
{
    constexpr int secondary = 2;
    const bool wheel = (buttons & 64) != 0;
    const bool motion = (buttons & 32) != 0;
    const int button = buttons & 3;
    Event event;
    event.kind = Event::Kind::Mouse;
    event.column = column;
    event.row = row;
    if (wheel || column < 0 || row < 0) {
        return;
    }
    if (released) {
        if (button != 0 && button != 3) {
            return;
        }
        event.phase = Event::Phase::Released;
    } else if (button == secondary && !motion) {
        event.phase = Event::Phase::Secondary;
    } else if (button != 0) {
        return;
    } else {
        event.phase = motion ? Event::Phase::Dragged : Event::Phase::Pressed;
    }
    events.push_back(std::move(event));
}

// The numbers of a sequence's parameters ("1;5" is 1 and 5); -1 for one that is not a number.
std::vector<int> numbers(std::string_view parameters)
{
    std::vector<int> values{0};
    bool digits = false;
    for (char c : parameters) {
        if (c == ';') {
            values.push_back(0);
            digits = false;
        } else if (c >= '0' && c <= '9' && values.back() >= 0 && values.back() < 100000) {
            values.back() = values.back() * 10 + (c - '0');
            digits = true;
        } else {
            values.back() = -1;
        }
    }
    if (!digits && values.size() == 1) {
        values.back() = -1;
    }
    return values;
}

} // namespace

std::vector<Event> TerminalInputDecoder::feed(std::string_view bytes, Clock::time_point now)
{
    const std::size_t waited = pending_.size();
    pending_.append(bytes);
    std::vector<Event> events;
    decode(false, events);
    // What waits now began with these bytes unless it is what waited before, grown.
    if (waited == 0 || pending_.size() < waited + bytes.size()) {
        began_ = now;
    }
    return events;
}

std::optional<TerminalInputDecoder::Clock::time_point> TerminalInputDecoder::deadline() const
{
    if (pending_.empty()) {
        return std::nullopt;
    }
    return began_ + (pending_.size() == 1 && pending_[0] == escapeByte ? escapeDelay : sequenceDelay);
}

std::vector<Event> TerminalInputDecoder::flush()
{
    std::vector<Event> events;
    decode(true, events);
    return events;
}

void TerminalInputDecoder::decode(bool atEnd, std::vector<Event>& events)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pending_.data());
    const auto size = static_cast<std::int32_t>(pending_.size());
    std::int32_t i = 0;
    while (i < size) {
        const char byte = pending_[static_cast<std::size_t>(i)];
        if (byte == escapeByte) {
            std::size_t length =
                escape(events, std::string_view(pending_).substr(static_cast<std::size_t>(i)));
            if (length == 0) {
                const auto waiting = static_cast<std::size_t>(size - i);
                if (!atEnd && waiting < maxSequenceLength) {
                    break;
                }
                // No more is coming: a lone ESC is the key; the start of a sequence, or one that
                // grew too long, is dropped.
                if (waiting == 1) {
                    addKey(events, Key::Escape);
                }
                length = std::min<std::size_t>(waiting, 2);
                while (length < waiting && pending_[static_cast<std::size_t>(i) + length] >= 0x20 &&
                       pending_[static_cast<std::size_t>(i) + length] <= 0x3F) {
                    ++length;
                }
            }
            i += static_cast<std::int32_t>(length);
            continue;
        }
        if (static_cast<std::uint8_t>(byte) < 0x20 || byte == 0x7F) {
            control(events, byte);
            ++i;
            continue;
        }
        const std::int32_t start = i;
        std::int32_t c = 0;
        U8_NEXT(bytes, i, size, c);
        if (c < 0) {
            // The first bytes of a character whose rest has not come yet wait for it.
            const std::uint8_t lead = bytes[start];
            const auto needed = static_cast<std::int32_t>(Platform::Utf8::sequenceLength(lead));
            if (!atEnd && i == size && start + needed > size && needed > 1) {
                i = start;
                break;
            }
            addText(events, replacement);
        } else if (c >= 0x80 && c < 0xA0) {
            // A C1 control means nothing either.
        } else {
            addText(events, std::string_view(pending_).substr(static_cast<std::size_t>(start),
                                                              static_cast<std::size_t>(i - start)));
        }
    }
    pending_.erase(0, static_cast<std::size_t>(i));
}

std::size_t TerminalInputDecoder::escape(std::vector<Event>& events, std::string_view sequence) const
{
    if (sequence.size() < 2) {
        return 0;
    }
    switch (sequence[1]) {
    case '[':
        return controlSequence(events, sequence);
    case 'O':
        // SS3: the cursor keys in application mode, and the keypad's Enter.
        if (sequence.size() < 3) {
            return 0;
        }
        codedKey(events, sequence[2] == 'M' ? std::span<const CodedKey>(keypadKeys) : cursorKeys, sequence[2],
                 0);
        return 3;
    case 0x7F:
    case 0x08:
        // Alt+BackSpace, as terminals send it.
        addKey(events, {Key::BackSpace, Modifiers::Alt});
        return 2;
    default:
        // ESC and then a key (as Alt+key sends it): the Escape key, then that key.
        addKey(events, Key::Escape);
        return 1;
    }
}

std::size_t TerminalInputDecoder::controlSequence(std::vector<Event>& events, std::string_view sequence) const
{
    // ESC [ M and three bytes: an X10 mouse report, each byte 32 more than its number.
    if (sequence.size() >= 3 && sequence[2] == 'M') {
        if (sequence.size() < 6) {
            return 0;
        }
        const int buttons = static_cast<std::uint8_t>(sequence[3]) - 32;
        mouse(events, buttons, static_cast<std::uint8_t>(sequence[4]) - 33,
              static_cast<std::uint8_t>(sequence[5]) - 33, (buttons & 3) == 3 && (buttons & 32) == 0);
        return 6;
    }
    std::size_t i = 2;
    while (i < sequence.size() && sequence[i] >= 0x30 && sequence[i] <= 0x3F) {
        ++i;
    }
    const std::string_view parameters = sequence.substr(2, i - 2);
    while (i < sequence.size() && sequence[i] >= 0x20 && sequence[i] <= 0x2F) {
        ++i;
    }
    if (i == sequence.size()) {
        return 0;
    }
    const char final = sequence[i];
    if (final < 0x40 || final > 0x7E) {
        // Not a sequence after all: dropped up to the byte that broke it.
        return i;
    }
    if (parameters.starts_with('<') && (final == 'M' || final == 'm')) {
        // SGR mouse report: ESC [ < BUTTONS ; COLUMN ; ROW, M pressed or moved, m released.
        const std::vector<int> values = numbers(parameters.substr(1));
        if (values.size() == 3 && values[0] >= 0) {
            mouse(events, values[0], values[1] - 1, values[2] - 1, final == 'm');
        }
    } else if (final == 'u') {
        // CSI CODE ; MODIFIERS u: a key by its character's code.
        const std::vector<int> values = numbers(parameters);
        letter(events, values.front(), values.size() > 1 ? values[1] : 0);
    } else if (final == '~' && parameters.starts_with("27;")) {
        // xterm's modifyOtherKeys: CSI 27 ; MODIFIERS ; CODE ~.
        const std::vector<int> values = numbers(parameters);
        if (values.size() == 3) {
            letter(events, values[2], values[1]);
        }
    } else if (final == '~') {
        const std::vector<int> values = numbers(parameters);
        codedKey(events, editingKeys, values.front(), values.size() > 1 ? values[1] : 0);
    } else {
        const std::vector<int> values = numbers(parameters);
        codedKey(events, cursorKeys, final, values.size() > 1 ? values[1] : 0);
    }
    return i + 1;
}

} // namespace Device
