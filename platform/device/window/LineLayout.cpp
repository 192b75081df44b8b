#include "device/window/LineLayout.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace Device {

namespace {

// How a code point takes part in grapheme clusters, as far as cutting needs to know.
int clusterBreak(UChar32 c)
{
    return u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
}

// Whether a cluster surely ends between the two code points: what follows joins nothing before
// it (no mark, joiner, spacing mark, Hangul vowel or trailing consonant, regional indicator) and
// what precedes joins nothing after it (no prefix, Hangul leading consonant, joiner).
bool clusterEndsBetween(UChar32 before, UChar32 after)
{
    switch (clusterBreak(after)) {
    case U_GCB_OTHER:
    case U_GCB_L:
    case U_GCB_LV:
    case U_GCB_LVT:
        break;
    default:
        return false;
    }
    switch (clusterBreak(before)) {
    case U_GCB_L:
    case U_GCB_PREPEND:
    case U_GCB_ZWJ:
    case U_GCB_REGIONAL_INDICATOR:
    case U_GCB_CR:
    case U_GCB_LF:
    case U_GCB_CONTROL:
        return false;
    default:
        return true;
    }
}

// FNV-1a of the eight bytes before the offset: what decides a cut, so that the same text cuts the
// same way wherever it stands.
std::uint32_t hashBefore(std::string_view utf8, std::size_t offset)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = offset - std::min<std::size_t>(offset, 8); i < offset; ++i) {
        hash = (hash ^ static_cast<std::uint8_t>(utf8[i])) * 16777619u;
    }
    return hash;
}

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
    for (std::int32_t i = 0; i < length;) {
        const auto at = static_cast<std::size_t>(i);
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        const std::size_t piece = at - out.back();
        if (piece >= minimumBytes && clusterEndsBetween(before, c)) {
            // About one space in 32 ends a piece, one place in 2048 elsewhere (text without
            // spaces); past the maximum the first boundary does.
            const std::uint32_t hash = hashBefore(utf8, at);
            if ((before == U' ' && hash % 32 == 0) || hash % 2048 == 0 || piece >= maximumBytes) {
                out.push_back(at);
            }
        }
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
