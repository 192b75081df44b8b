#include "device/terminal/TerminalInputDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using Device::TerminalInputDecoder;

namespace {

std::string describe(const TerminalInputDecoder::Event& event)
{
    using Kind = TerminalInputDecoder::Event::Kind;
    using Phase = TerminalInputDecoder::Event::Phase;
    switch (event.kind) {
    case Kind::Text:
        return "text " + event.text;
    case Kind::Key:
        return "key " + event.key.name();
    case Kind::Mouse:
        return std::string("mouse ") +
               (event.phase == Phase::Pressed     ? "pressed "
                : event.phase == Phase::Dragged   ? "dragged "
                : event.phase == Phase::Secondary ? "secondary "
                                                  : "released ") +
               std::to_string(event.column) + "," + std::to_string(event.row);
    }
    return "?";
}

// Each piece fed as it would arrive, then whatever waits flushed, as after the escape delay.
std::vector<std::string> decode(const std::vector<std::string>& pieces)
{
    TerminalInputDecoder decoder;
    std::vector<std::string> described;
    for (const std::string& piece : pieces) {
        for (const auto& event : decoder.feed(piece)) {
            described.push_back(describe(event));
        }
    }
    for (const auto& event : decoder.flush()) {
        described.push_back(describe(event));
    }
    return described;
}

struct Case
{
    std::vector<std::string> bytes;
    std::vector<std::string> events;
};

} // namespace

TEST(TerminalInputDecoder, TurnsWhatTheTerminalSendsIntoTextKeysAndClicks)
{
    using V = std::vector<std::string>;
    const Case cases[] = {
        // Text that comes together stays together, spaces included; controls split it.
        {{"hello world"}, {"text hello world"}},
        {{"ab\tcd"}, {"text ab", "key Tab", "text cd"}},
        {{"\r", "\n", "\x7f", "\x08", "\x1b"},
         {"key Return", "key Return", "key BackSpace", "key BackSpace", "key Escape"}},
        // Ctrl with a letter, Ctrl+C and Ctrl+Z among them (raw mode makes no signals of them).
        {{"\x01\x03\x16\x18\x19\x1a"},
         {"key ctrl+a", "key ctrl+c", "key ctrl+v", "key ctrl+x", "key ctrl+y", "key ctrl+z"}},
        {{std::string("\0\x1c\x1f", 3)}, {}},
        // UTF-8, also split across reads; bytes that are not UTF-8; C1 controls mean nothing.
        {{"h\xc3\xa9\xe6\x97\xa5"}, {"text hé日"}},
        {{"\xe6\x97", "\xa5!"}, {"text 日!"}},
        {{"a\xff"
          "b"},
         {"text a\xEF\xBF\xBD"
          "b"}},
        {{"\xe6\x97"}, {"text \xEF\xBF\xBD"}},
        {{"\xc2\x9b"
          "2J"},
         {"text 2J"}},
        // Keys in either cursor-key mode, with modifiers, and the keypad's Enter.
        {{"\x1b[A\x1b[B\x1b[C\x1b[D"}, {"key Up", "key Down", "key Right", "key Left"}},
        {{"\x1bOA\x1bOD\x1bOH\x1bOF\x1bOM"}, {"key Up", "key Left", "key Home", "key End", "key Return"}},
        {{"\x1b[H\x1b[1~\x1b[7~\x1b[F\x1b[4~\x1b[8~"},
         {"key Home", "key Home", "key Home", "key End", "key End", "key End"}},
        {{"\x1b[3~\x1b[Z\x1b[5~\x1b[6~"}, {"key Delete", "key shift+Tab", "key Page_Up", "key Page_Down"}},
        {{"\x1b[2~\x1b[2;2~\x1b[2;5~\x1b[3;2~"},
         {"key Insert", "key shift+Insert", "key ctrl+Insert", "key shift+Delete"}},
        // xterm's modifier parameter: one more than Shift 1, Alt 2 and Ctrl 4 added up.
        {{"\x1b[1;5D\x1b[1;5C\x1b[1;2D\x1b[1;6C\x1b[1;3D\x1b[1;4C"},
         {"key ctrl+Left", "key ctrl+Right", "key shift+Left", "key ctrl+shift+Right", "key alt+Left",
          "key alt+shift+Right"}},
        {{"\x1b[1;2H\x1b[1;2F\x1b[3;5~\x1b[5;5~\x1b[1;1A\x1b[9~\x1b[1;5P"},
         {"key shift+Home", "key shift+End", "key ctrl+Delete", "key ctrl+Page_Up", "key Up"}},
        // A lone ESC is Escape once nothing follows it; the rest of a sequence may come later.
        {{"\x1b"}, {"key Escape"}},
        {{"\x1b", "[A"}, {"key Up"}},
        {{"\x1b\x1b[A"}, {"key Escape", "key Up"}},
        {{"\x1bx"}, {"key Escape", "text x"}},
        // ESC with BackSpace is Alt+BackSpace, whichever byte the terminal's BackSpace sends.
        {{"\x1b\x7f\x1b\x08"}, {"key alt+BackSpace", "key alt+BackSpace"}},
        // Letters by their codes ("CSI u" and modifyOtherKeys), which tell Ctrl+Shift+Z from
        // Ctrl+Z; without Ctrl or Alt a letter is the text it types; other codes mean nothing.
        {{"\x1b[122;6u\x1b[90;6u\x1b[27;6;122~\x1b[122;5u\x1b[97;3u"},
         {"key ctrl+shift+z", "key ctrl+shift+z", "key ctrl+shift+z", "key ctrl+z", "key alt+a"}},
        {{"\x1b[97u\x1b[97;2u\x1b[49;5u\x1b[27;5~\x1b[27;5;13~"}, {"text aA"}},
        // Sequences of no key, and broken ones, mean nothing; what follows them still counts.
        {{"\x1b[?25h\x1b[200~x\x1b[201~"}, {"text x"}},
        {{"\x1b[" + std::string(100, '1') + "x"}, {}},
        {{"\x1b[" + std::string(100, '1'), "x"}, {"text x"}},
        {{"\x1b[12\x01y"}, {"key ctrl+a", "text y"}},
        {{"\x1b["}, {}},
        // Mouse reports of button 1: X10 (bytes of 32 more) and SGR (from 1), press, drag, release.
        {{"\x1b[M !!\x1b[M@\"!\x1b[M#\"!"}, {"mouse pressed 0,0", "mouse dragged 1,0", "mouse released 1,0"}},
        {{"\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m"},
         {"mouse pressed 9,4", "mouse dragged 10,4", "mouse released 10,4"}},
        // Past column and row 223, where the X10 form's bytes end, and split anywhere.
        {{"\x1b[<0;224;1M\x1b[<0;2000;500m"}, {"mouse pressed 223,0", "mouse released 1999,499"}},
        {{"\x1b[<0;300;200M"}, {"mouse pressed 299,199"}},
        {{"\x1b", "[<0;2", "40;", "12M"}, {"mouse pressed 239,11"}},
        {{"\x1b[<64;1;1M\x1b[<1;1;1M\x1b[<35;1;1M\x1b[<0;0;1M"}, {}},
        // The right button's press is a click of its own (X10 and SGR); its release, which SGR
        // names, and a drag with it mean nothing. X10's release names no button: it is button 1's.
        {{"\x1b[<2;5;3M\x1b[<34;6;3M\x1b[<2;6;3m\x1b[<1;6;3m"}, {"mouse secondary 4,2"}},
        {{"\x1b[M\"!!\x1b[M#!!"}, {"mouse secondary 0,0", "mouse released 0,0"}},
        {{"\x1b[21;2~\x1b[21~\x1b[29~"}, {"key shift+F10", "key F10", "key Menu"}},
        {{"\x1b[M", " !", "!"}, {"mouse pressed 0,0"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& piece : c.bytes) {
            shown += "[" + piece + "]";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(decode(c.bytes), V(c.events));
    }
}

TEST(TerminalInputDecoder, WaitsOnlyWhileASequenceIsUnfinished)
{
    TerminalInputDecoder decoder;
    EXPECT_TRUE(decoder.feed("\x1b[").empty());
    EXPECT_TRUE(decoder.deadline());
    EXPECT_EQ(decoder.feed("A").size(), 1u);
    EXPECT_FALSE(decoder.deadline());
    EXPECT_TRUE(decoder.feed("\xe6").empty());
    EXPECT_TRUE(decoder.deadline());
}

// The bytes of a sequence that come apart (as over a slow link) are read as one sequence while
// they come within a second of its first byte; only a lone ESC is the key after a short delay.
TEST(TerminalInputDecoder, ASequenceInPiecesWaitsForItsRestFromItsFirstByte)
{
    using namespace std::chrono_literals;
    using Clock = TerminalInputDecoder::Clock;
    struct Piece
    {
        Clock::duration at;
        std::string bytes;
    };
    struct Timed
    {
        std::vector<Piece> pieces;
        // When what waits after the last piece is taken as it stands, from the first piece.
        std::optional<Clock::duration> deadline;
        std::vector<std::string> events;
    };
    const Timed cases[] = {
        {{{0ms, "\x1b[<0;40"}, {30ms, ";12M"}}, std::nullopt, {"mouse pressed 39,11"}},
        {{{0ms, "\x1b[<0;40"}}, 1s, {}},
        {{{0ms, "\x1b"}}, 25ms, {}},
        {{{0ms, "\x1b"}, {20ms, "["}}, 1s, {}},
        {{{0ms, "\x1b"}, {20ms, "["}, {900ms, "A"}}, std::nullopt, {"key Up"}},
        {{{0ms, "\x1bO"}, {500ms, "A"}}, std::nullopt, {"key Up"}},
        // A sequence that begins in the piece that ends another waits from its own first byte.
        {{{0ms, "\x1b[1;5"}, {600ms, "D\x1b[1"}}, 1600ms, {"key ctrl+Left"}},
        {{{0ms, "\xe6\x97"}}, 1s, {}},
        {{{0ms, "a"}}, std::nullopt, {"text a"}},
    };
    for (const Timed& c : cases) {
        SCOPED_TRACE(c.pieces.front().bytes + " ...");
        TerminalInputDecoder decoder;
        const Clock::time_point start{};
        std::vector<std::string> events;
        for (const Piece& piece : c.pieces) {
            for (const auto& event : decoder.feed(piece.bytes, start + piece.at)) {
                events.push_back(describe(event));
            }
        }
        EXPECT_EQ(events, c.events);
        const std::optional<Clock::time_point> deadline = decoder.deadline();
        ASSERT_EQ(deadline.has_value(), c.deadline.has_value());
        if (deadline) {
            EXPECT_EQ(*deadline - start, *c.deadline);
        }
    }
}

// A paste of any size is one piece of text per read, not one per character.
TEST(TerminalInputDecoder, APasteStaysOnePiece)
{
    TerminalInputDecoder decoder;
    std::string paste;
    for (int i = 0; i < 80000; ++i) {
        paste += "\xe4\xb8\xad";
    }
    const auto events = decoder.feed(paste);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, paste);
}
