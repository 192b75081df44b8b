#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Device {

// A line of text of any length as the window lays it out: cut into pieces, each shaped on its own
// (ShapedLine) and laid end to end in the paragraph's direction, so that an edit reshapes only the
// pieces it touched and a frame shapes only the pieces that show. A line of up to wholeBytes is one
// piece, shaped whole. Longer ones are cut where the few bytes before a place say so (after a
// space, where it can be), never by the distance from the line's start: an edit moves the cuts
// near it and no others. Pixels, from the line's start.
struct LineLayout
{
    static constexpr std::size_t wholeBytes = 4096;
    // Pieces are at least minimumBytes long, and cut at the first character boundary past
    // maximumBytes when nothing said so before.
    static constexpr std::size_t minimumBytes = 256;
    static constexpr std::size_t maximumBytes = 8192;

    struct Piece
    {
        std::size_t start = 0;
        std::size_t end = 0;
        double x = 0; // its left edge on the line
        double width = 0;
    };

    // Where the pieces of the text start, ascending, 0 first: at character (grapheme cluster)
    // boundaries only, so a cluster of any length stays in one piece.
    static std::vector<std::size_t> cuts(std::string_view utf8);

    // The piece that holds the byte offset; the last one for the end.
    const Piece& pieceAt(std::size_t offset) const;
    // The byte range of the pieces that reach into [x0, x1].
    std::pair<std::size_t, std::size_t> bytesBetween(double x0, double x1) const;

    std::vector<Piece> pieces; // in the text's order, at least one
    double width = 0;
    bool rightToLeft = false; // the paragraph's direction: pieces run right to left
};

} // namespace Device
