#include "device/window/LineLayout.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace Device {

namespace {

// How a code point takes part in grapheme clusters, as far as cutting needs to know.
int clusterBreak(UChar32 c)
{
    // Printable ASCII, most of a long text, without asking ICU.
    return c >= 0x20 && c < 0x7F ? U_GCB_OTHER : u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
}

// Whether a cluster surely ends between the two code points: what follows joins nothing before
// it (no mark, joiner, spacing mark, Hangul vowel or trailing consonant, the second of a pair of
// regional indicators) and what precedes joins nothing after it (no prefix, Hangul leading
// consonant, joiner). indicators: how many regional indicators in a row end at before.
bool clusterEndsBetween(UChar32 before, UChar32 after, int indicators)
{
    const int next = clusterBreak(after);
    if (next == U_GCB_REGIONAL_INDICATOR) {
        return indicators % 2 == 0 && clusterBreak(before) == U_GCB_REGIONAL_INDICATOR;
    }
    if (next != U_GCB_OTHER && next != U_GCB_L && next != U_GCB_LV && next != U_GCB_LVT) {
        return false;
    }
    switch (clusterBreak(before)) {
    case U_GCB_L:
    case U_GCB_PREPEND:
    case U_GCB_ZWJ:
    case U_GCB_CR:
    case U_GCB_LF:
    case U_GCB_CONTROL:
        return false;
    default:
        return true;
    }
}

// Whether shaping may treat the two as unrelated: neither joins the other, as Arabic letters do.
bool neitherJoins(UChar32 before, UChar32 after)
{
    const auto joins = [](UChar32 c) {
        return c >= 0x80 && u_getIntPropertyValue(c, UCHAR_JOINING_TYPE) != U_JT_NON_JOINING;
    };
    return !joins(before) && !joins(after);
}

// A random number for each byte value (splitmix64 from a fixed seed), for the rolling hash below.
constexpr std::array<std::uint64_t, 256> gear = [] {
    std::array<std::uint64_t, 256> table{};
    std::uint64_t state = 0x5EED;
    for (std::uint64_t& value : table) {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        value = z ^ (z >> 31);
    }
    return table;
}();

} // namespace

std::vector<std::size_t> LineLayout::cuts(std::string_view utf8)
{
    std::vector<std::size_t> out{0};
    if (utf8.size() <= wholeBytes) {
        return out;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    UChar32 before = 0;
    int indicators = 0;
    // A gear hash of the bytes so far: its top bits stand for the last 64 or so bytes alone, so
    // the same bytes cut the same way wherever they stand.
    std::uint64_t hash = 0;
    for (std::int32_t i = 0; i < length;) {
        const auto at = static_cast<std::size_t>(i);
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        const std::size_t piece = at - out.back();
        if (piece >= minimumBytes && clusterEndsBetween(before, c, indicators)) {
            // About one space in 8 ends a piece, and one place in 512 between letters that do not
            // join (text without spaces); past the maximum the first boundary does.
            if ((before == U' ' && hash >> 61 == 0) || (hash >> 55 == 0 && neitherJoins(before, c)) ||
                piece >= maximumBytes) {
                out.push_back(at);
            }
        }
        for (std::size_t b = at; b < static_cast<std::size_t>(i); ++b) {
            hash = (hash << 1) + gear[bytes[b]];
        }
        indicators = clusterBreak(c) == U_GCB_REGIONAL_INDICATOR ? indicators + 1 : 0;
        before = c;
    }
    return out;
}

const LineLayout::Piece& LineLayout::pieceAt(std::size_t offset) const
{
    auto after = std::upper_bound(pieces.begin(), pieces.end(), offset,
                                  [](std::size_t at, const Piece& piece) { return at < piece.start; });
    return *(after == pieces.begin() ? after : after - 1);
}

std::pair<std::size_t, std::size_t> LineLayout::bytesBetween(double x0, double x1) const
{
    std::size_t start = pieces.back().end, end = 0;
    for (const Piece& piece : pieces) {
        if (piece.x <= x1 && piece.x + piece.width >= x0) {
            start = std::min(start, piece.start);
            end = std::max(end, piece.end);
        }
    }
    return start <= end ? std::pair{start, end} : std::pair{start, start};
}

} // namespace Device
