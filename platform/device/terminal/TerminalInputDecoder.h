#pragma once

#include "device/KeyPress.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Device {

// What the bytes a terminal sends mean: typed text, key presses (the controls raw mode delivers,
// Ctrl with a letter among them, and xterm's and the VT100's sequences, in either cursor-key mode,
// with their modifiers, and the letters' "CSI u" and modifyOtherKeys forms, which tell Ctrl+Shift+Z
// from Ctrl+Z), and mouse reports (X10 and SGR). Text that comes
// together (a paste) stays together, so that it reaches the app in one piece, whatever its size.
// Bytes that are not UTF-8 are U+FFFD; other controls and unknown sequences mean nothing.
class TerminalInputDecoder
{
public:
    struct Event
    {
        enum class Kind
        {
            Text,  // text: printable characters, spaces included
            Key,   // key
            Mouse, // phase, column and row (from 0) of button 1, or a press of button 3
        };
        enum class Phase
        {
            Pressed,
            Dragged,
            Released,
            // The secondary (right) button pressed: a click of its own, whose release means nothing.
            Secondary,
        };

        Kind kind = Kind::Text;
        std::string text;
        KeyPress key{Key::Escape};
        Phase phase = Phase::Pressed;
        int column = 0;
        int row = 0;
    };

    using Clock = std::chrono::steady_clock;

    // Longer escape sequences are dropped: nothing a terminal sends for a key is this long.
    static constexpr std::size_t maxSequenceLength = 64;
    // How long a lone ESC waits for what may follow it before it is the Escape key.
    static constexpr Clock::duration escapeDelay = std::chrono::milliseconds(25);
    // How long a begun sequence (or character) waits for its rest, from its first byte: over a
    // slow link its pieces come apart.
    static constexpr Clock::duration sequenceDelay = std::chrono::seconds(1);

    // The events of these bytes, come at that time, after what came before; an escape sequence
    // that is not complete yet waits for the next bytes.
    std::vector<Event> feed(std::string_view bytes, Clock::time_point now = Clock::now());
    // When what waits is to be taken as it stands (flush()), if anything waits: a lone ESC soon,
    // a begun sequence a while after its first byte.
    std::optional<Clock::time_point> deadline() const;
    // What waits, as it stands: a lone ESC is the Escape key, an unfinished sequence nothing.
    std::vector<Event> flush();

private:
    // Decodes pending_ from its start; leaves an unfinished sequence there unless atEnd.
    void decode(bool atEnd, std::vector<Event>& events);
    // The length of the escape sequence that the bytes start with (0 while it is unfinished), its
    // events added.
    std::size_t escape(std::vector<Event>& events, std::string_view sequence) const;
    std::size_t controlSequence(std::vector<Event>& events, std::string_view sequence) const;

    std::string pending_;
    // When the first byte of what waits came.
    Clock::time_point began_;
};

} // namespace Device
