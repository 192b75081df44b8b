#include "device/window/ShapedLine.h"

#include "core/TextBoundaries.h"
#include "core/Utf8.h"
#include "device/window/WindowFonts.h"

#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Device {

namespace {

// A stretch of one bidi run that one face shapes in one script.
struct Piece
{
    std::size_t start = 0;
    std::size_t end = 0;
    const FontFace* face = nullptr;
    hb_script_t script = HB_SCRIPT_COMMON;
};

// A cluster keeps at most this many marks in a row to one piece (Unicode's stream-safe limit of
// non-starters): HarfBuzz takes time quadratic in a run of marks, and e with 60,000 accents would
// hold the window for seconds. The rest go on in pieces of their own, for display only.
constexpr int marksInARow = 30;

char32_t codePointAt(std::string_view utf8, std::size_t offset)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    auto i = static_cast<std::int32_t>(offset);
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, i, static_cast<std::int32_t>(utf8.size()), c);
    return static_cast<char32_t>(c);
}

bool isNeutralScript(hb_script_t script)
{
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// Where the first part of the cluster [from, to) ends: its end, or before its 31st mark in a row.
std::size_t streamSafeEnd(std::string_view utf8, std::size_t from, std::size_t to)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    int marks = 0;
    for (auto i = static_cast<std::int32_t>(from); static_cast<std::size_t>(i) < to;) {
        const auto at = static_cast<std::size_t>(i);
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, i, static_cast<std::int32_t>(to), c);
        marks = u_getCombiningClass(c) == 0 ? 0 : marks + 1;
        if (marks > marksInARow) {
            return at;
        }
    }
    return to;
}

// The run's characters grouped by face and script, in logical order. Spaces and punctuation keep
// the script of what comes before them (or after, at the start).
std::vector<Piece> pieces(const WindowFonts& fonts, std::string_view utf8, std::size_t start, std::size_t end,
                          const std::vector<std::size_t>& characters, Font font)
{
    std::vector<Piece> out;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    auto at = std::upper_bound(characters.begin(), characters.end(), start);
    for (std::size_t from = start; from < end;) {
        const std::size_t to = std::min(at == characters.end() ? end : *at, end);
        const char32_t first = codePointAt(utf8, from);
        // Variation selector 16 after the first character asks for its emoji presentation.
        const std::size_t second = from + U8_LENGTH(static_cast<UChar32>(first));
        const bool emojiPresentation = second < to && codePointAt(utf8, second) == 0xFE0F;
        const FontFace* face = &fonts.faceFor(first, font, emojiPresentation);
        hb_script_t script = hb_unicode_script(unicode, first);
        const std::size_t part = streamSafeEnd(utf8, from, to);
        if (!out.empty() && out.back().face == face &&
            (isNeutralScript(script) || isNeutralScript(out.back().script) || script == out.back().script)) {
            out.back().end = part;
            if (isNeutralScript(out.back().script)) {
                out.back().script = script;
            }
        } else {
            out.push_back({from, part, face, script});
        }
        // The marks past the limit, each stretch a piece of its own.
        for (std::size_t rest = part; rest < to;) {
            const std::size_t next = streamSafeEnd(utf8, rest, to);
            out.push_back({rest, next == rest ? to : next, out.back().face, out.back().script});
            rest = out.back().end;
        }
        from = to;
        if (at != characters.end()) {
            ++at;
        }
    }
    return out;
}

} // namespace

ShapedLine ShapedLine::shape(const WindowFonts& fonts, std::string_view utf8, Font font, bool rightToLeft)
{
    ShapedLine line;
    line.length = utf8.size();
    line.rightToLeft = rightToLeft;
    if (utf8.empty()) {
        return line;
    }
    // HarfBuzz here works on code points: each remembers the byte it came from, and each code
    // point's start its index. A control is shaped as a zero width space (it draws nothing and
    // takes no room); a byte that is not UTF-8 as U+FFFD.
    std::u32string characters32;
    std::vector<std::size_t> byteOfCharacter;
    std::vector<unsigned> characterAt(utf8.size() + 1, 0);
    characters32.reserve(utf8.size());
    byteOfCharacter.reserve(utf8.size() + 1);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < length;) {
        const std::size_t start = static_cast<std::size_t>(i);
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        characterAt[start] = static_cast<unsigned>(characters32.size());
        characters32 +=
            Platform::Utf8::isControl(static_cast<char32_t>(c)) ? U'\u200B' : static_cast<char32_t>(c);
        byteOfCharacter.push_back(start);
    }
    characterAt[utf8.size()] = static_cast<unsigned>(characters32.size());
    byteOfCharacter.push_back(utf8.size());

    using Paragraph = Platform::TextBoundaries::Paragraph;
    const std::vector<Platform::TextBoundaries::DirectionRun> runs = Platform::TextBoundaries::visualRuns(
        utf8, rightToLeft ? Paragraph::RightToLeft : Paragraph::LeftToRight);

    const std::vector<std::size_t> characters =
        Platform::TextBoundaries::of(Platform::TextBoundaries::Unit::Character, utf8);
    std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), hb_buffer_destroy);
    double pen = 0;
    for (const Platform::TextBoundaries::DirectionRun& run : runs) {
        std::vector<Piece> inRun = pieces(fonts, utf8, run.start, run.end, characters, font);
        if (run.rightToLeft) {
            std::reverse(inRun.begin(), inRun.end());
        }
        for (const Piece& piece : inRun) {
            hb_buffer_clear_contents(buffer.get());
            const unsigned first = characterAt[piece.start];
            hb_buffer_add_codepoints(buffer.get(),
                                     reinterpret_cast<const hb_codepoint_t*>(characters32.data()),
                                     static_cast<int>(characters32.size()), first,
                                     static_cast<int>(characterAt[piece.end] - first));
            hb_buffer_set_direction(buffer.get(), run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer.get(), piece.script);
            hb_buffer_guess_segment_properties(buffer.get());
            hb_shape(piece.face->shaper, buffer.get(), nullptr, 0);
            unsigned glyphCount = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer.get(), &glyphCount);
            const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
            const double toPixels = piece.face->scale / 64.0;
            // Each cluster's extent on the line, in the order it is met (visual order).
            std::map<std::size_t, std::size_t> clusterIndex;
            for (unsigned g = 0; g < glyphCount; ++g) {
                const double advance = position[g].x_advance * toPixels;
                line.glyphs.push_back({piece.face, info[g].codepoint, pen + position[g].x_offset * toPixels,
                                       -position[g].y_offset * toPixels});
                const std::size_t byte = byteOfCharacter[info[g].cluster];
                auto [found, added] = clusterIndex.try_emplace(byte, line.clusters.size());
                if (added) {
                    line.clusters.push_back({byte, 0, pen, pen + advance, run.rightToLeft, run.level});
                } else {
                    Cluster& cluster = line.clusters[found->second];
                    cluster.left = std::min(cluster.left, pen);
                    cluster.right = std::max(cluster.right, pen + advance);
                }
                pen += advance;
            }
            // A cluster's bytes run to the next cluster's start in the text.
            for (auto it = clusterIndex.begin(); it != clusterIndex.end(); ++it) {
                auto next = std::next(it);
                line.clusters[it->second].end = next == clusterIndex.end() ? piece.end : next->first;
            }
        }
    }
    line.width = pen;
    return line;
}

std::size_t ShapedLine::bytes() const
{
    return sizeof(ShapedLine) + glyphs.size() * sizeof(Glyph) + clusters.size() * sizeof(Cluster);
}

Platform::CaretPlacement ShapedLine::placement() const
{
    return {clusters, length};
}

} // namespace Device
