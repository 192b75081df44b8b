/*
 * Turns UTF-8 text into font faces, shaped pieces, line layouts and glyph images at whole pixel
 * sizes, and answers measurements in points by dividing by the scale. A measurement goes through
 * layout, which cuts the line into pieces and takes each width from a cache or from shape; faces
 * come from open, which keeps one FontFace per file and pixel size. The sizes of a file share one
 * FreeType face, so a size has to be activated before FreeType is asked about it. Files and sizes
 * stay until the destructor, which is why bare pointers to them serve as cache keys and callback
 * data.
 */
#include "device/window/WindowFonts.h"

#include "core/InvalidOperationError.h"
#include "core/Log.h"
#include "core/TextBoundaries.h"
#include "core/Utf8.h"
#include "device/LaunchArgumentError.h"
#include "device/window/FontLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_ADVANCES_H
#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace Device {

namespace {

// Where fonts-dejavu-core puts the files: found without loading fontconfig's whole configuration,
// which costs a launch several milliseconds and a heap of its own.
constexpr const char* knownRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* knownBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The caches' budgets in bytes: a screenful many times over, and the widths of a few megabytes of
// text in pieces.
constexpr std::size_t glyphBudget = 8 << 20;
constexpr std::size_t layoutBudget = 8 << 20;
constexpr std::size_t shapedBudget = 16 << 20;
constexpr std::size_t widthBudget = 32 << 20;

// Throws rather than returning an empty path, so a path taken from here always names a file
// fontconfig found.
std::string dejaVu(const FontLookup& lookup, const char* pattern)
{
    // Only DejaVu Sans is the font the layout was made for.
    if (std::optional<std::string> file = lookup.file(pattern)) {
        return *file;
    }
    throw LaunchArgumentError(std::string("window display: fontconfig finds no \"") + pattern +
                              "\" (install fonts-dejavu-core)");
}

// A bitmap font's glyphs advance as FreeType has them in its strike, which the font's outline
// metrics (HarfBuzz's own advances) do not follow.
hb_position_t strikeAdvance(hb_font_t*, void* data, hb_codepoint_t glyph, void*)
{
    // The FontFace that open() registered with the font functions; it lives on the heap, so its
    // address outlasts the move into the file's map.
    const auto& face = *static_cast<const FontFace*>(data);
    // The result is in the strike's own pixels: FontFace::scale is not applied here. An advance of
    // 136 pixels is 8912896 in 16.16 and becomes 8704, which is 136 * 64; the added 1 << 9 rounds
    // to the nearest unit.
    FT_Fixed advance = 0;
    if (FT_Activate_Size(face.size) != 0 ||
        FT_Get_Advance(face.face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | FT_LOAD_COLOR, &advance) !=
            0) {
        // A glyph whose advance cannot be read takes no room, as a HarfBuzz callback has no way to
        // report an error.
        return 0;
    }
    // 16.16 pixels to 26.6.
    return static_cast<hb_position_t>((advance + (1 << 9)) >> 10);
}

// One table serves every bitmap font, made at the first call and kept for the life of the process.
// It replaces just the horizontal advance; whatever it leaves unset, a sub-font takes from its
// parent.
hb_font_funcs_t* strikeFunctions()
{
    static hb_font_funcs_t* const functions = [] {
        hb_font_funcs_t* made = hb_font_funcs_create();
        hb_font_funcs_set_glyph_h_advance_func(made, strikeAdvance, nullptr, nullptr);
        hb_font_funcs_make_immutable(made);
        return made;
    }();
    return functions;
}

// Shrinks a colour bitmap by averaging the source pixels each target pixel covers.
std::vector<std::uint8_t> shrink(const std::uint8_t* source, int width, int height, int pitch,
                                 int targetWidth, int targetHeight)
{
    // Four bytes a pixel with no padding between rows, unlike the source, whose rows are pitch
    // bytes apart.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(targetWidth * targetHeight * 4));
    for (int y = 0; y < targetHeight; ++y) {
        // Target row y covers source rows y0 up to but not including y1. Shrinking 5 rows to 2
        // gives rows 0-1 and 2-4, with no gap or overlap. The max keeps at least one row when the
        // target is the larger, so that the divisor below is never zero.
        const int y0 = y * height / targetHeight, y1 = std::max(y0 + 1, (y + 1) * height / targetHeight);
        for (int x = 0; x < targetWidth; ++x) {
            const int x0 = x * width / targetWidth, x1 = std::max(x0 + 1, (x + 1) * width / targetWidth);
            unsigned sum[4] = {};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += source[sy * pitch + sx * 4 + c];
                    }
                }
            }
            // Adding n / 2 rounds to the nearest value: a sum of 7 over 4 pixels gives 2, not 1.
            // The colours are premultiplied, so the four channels can be averaged alike without
            // weighing them by alpha.
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c) {
                out[static_cast<std::size_t>((y * targetWidth + x) * 4 + c)] =
                    static_cast<std::uint8_t>((sum[c] + n / 2) / n);
            }
        }
    }
    return out;
}

} // namespace

// Settles just the paths of the two main fonts; the files themselves are mapped by open() when a
// size is first asked for.
WindowFonts::WindowFonts(double scale)
    : scale_(scale), glyphs_(glyphBudget), layouts_(layoutBudget), shaped_(shapedBudget), widths_(widthBudget)
{
    if (FT_Init_FreeType(&library_) != 0) {
        throw LaunchArgumentError("window display: cannot start FreeType");
    }
    // Both files have to be readable here, or both are looked up, so that regular and bold come
    // from the same source.
    if (access(knownRegular, R_OK) == 0 && access(knownBold, R_OK) == 0) {
        regular_.path = knownRegular;
        bold_.path = knownBold;
        return;
    }
    // Kept for the fallbacks, whose first lookup would otherwise read fontconfig's configuration
    // again.
    try {
        lookup_ = std::make_unique<FontLookup>();
        regular_.path = dejaVu(*lookup_, "DejaVu Sans:regular");
        bold_.path = dejaVu(*lookup_, "DejaVu Sans:bold");
    } catch (const Platform::InvalidOperationError& error) {
        // The destructor does not run for an object whose constructor throws, so FreeType has to
        // be ended here and in the handler below.
        FT_Done_FreeType(library_);
        throw LaunchArgumentError(error.what());
    } catch (...) {
        FT_Done_FreeType(library_);
        throw;
    }
}

// Takes things down in the reverse order of their making: HarfBuzz fonts, their face, the FreeType
// face, then the library. The mapped bytes they read are members of File and go after this body
// has ended.
WindowFonts::~WindowFonts()
{
    // A face's sizes go with it.
    const auto close = [](File& file) {
        for (auto& [size, face] : file.sizes) {
            hb_font_destroy(face->shaper);
        }
        file.sizes.clear();
        // A file that was never opened still has a null face here, which HarfBuzz ignores.
        hb_face_destroy(file.shaperFace);
        if (file.face) {
            FT_Done_Face(file.face);
        }
    };
    close(regular_);
    close(bold_);
    for (File& file : fallbacks_) {
        close(file);
    }
    FT_Done_FreeType(library_);
}

// Rounds to whole pixels, halves upwards: size 13 at scale 1.5 is 19.5 and opens at 20. The lower
// limit of 1 keeps a tiny size from asking for a font of no pixels.
int WindowFonts::pixels(Font font) const
{
    return std::max(1, static_cast<int>(std::lround(font.size * scale_)));
}

// Returns the size from the file's map or makes it, mapping the file and creating its two faces
// the first time. The reference holds as long as this object, as sizes are removed in the
// destructor alone.
const FontFace& WindowFonts::open(File& file, int pixels) const
{
    if (auto found = file.sizes.find(pixels); found != file.sizes.end()) {
        return *found->second;
    }
    // Always throws, so the code after a call to it relies on the step before having succeeded.
    const auto fail = [&](const std::string& why) {
        throw Platform::InvalidOperationError("window display: cannot open font " + file.path + " at " +
                                              std::to_string(pixels) + " px: " + why);
    };
    if (!file.face) {
        try {
            file.contents = MappedFile(file.path);
        } catch (const Platform::InvalidOperationError& error) {
            fail(error.what());
        }
        // FreeType and HarfBuzz read the face from the bytes mapped here for the fonts' lifetime.
        if (FT_New_Memory_Face(library_, file.contents.data(), static_cast<FT_Long>(file.contents.size()), 0,
                               &file.face) != 0) {
            // A null face is what marks the file as not opened, so the next call tries again from
            // the mapping.
            file.face = nullptr;
            fail("FreeType cannot read it");
        }
        // The blob points at the mapped bytes without copying them. The face created from it takes
        // a reference of its own, so the one held here can go at the end of the block.
        std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> blob(
            hb_blob_create(reinterpret_cast<const char*>(file.contents.data()),
                           static_cast<unsigned>(file.contents.size()), HB_MEMORY_MODE_READONLY, nullptr,
                           nullptr),
            hb_blob_destroy);
        file.shaperFace = hb_face_create(blob.get(), 0);
    }
    FT_Face face = file.face;
    // The new size has to be active before a pixel size is set or a strike selected, as those
    // calls change the face's active size. Otherwise they would alter a size opened earlier.
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0 || FT_Activate_Size(size) != 0) {
        fail("FreeType cannot make a size of it");
    }
    auto opened = std::make_unique<FontFace>(FontFace{face, size, nullptr, 1, FT_HAS_COLOR(face) != 0});
    if (FT_IS_SCALABLE(face)) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
            FT_Done_Size(size);
            fail("FreeType cannot scale it");
        }
    } else if (face->num_fixed_sizes > 0) {
        // A bitmap font (colour emoji) has fixed sizes: the nearest, scaled when drawn.
        int best = 0;
        // The strict comparison keeps the earlier strike when two are equally near.
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (std::abs(face->available_sizes[i].height - pixels) <
                std::abs(face->available_sizes[best].height - pixels)) {
                best = i;
            }
        }
        if (FT_Select_Size(face, best) != 0) {
            FT_Done_Size(size);
            fail("FreeType cannot select its size");
        }
        // y_ppem is in 26.6, hence the 64: for 20 pixels from a strike with y_ppem 6400, which is
        // 100 pixels, the scale is 0.2.
        opened->scale = static_cast<double>(pixels) / (face->available_sizes[best].y_ppem / 64.0);
    } else {
        FT_Done_Size(size);
        fail("it has no sizes");
    }
    // Shaped unhinted, in 26.6 pixels of this size: HarfBuzz's own font functions on the one face
    // of the file, whose tables and shape plans all its sizes share.
    const FT_Size_Metrics& metrics = size->metrics;
    // FreeType's scale is a 16.16 factor from font units to 26.6 pixels, while HarfBuzz wants the
    // length of the whole em. With 2048 units at 16 pixels the factor is 32768, and the result is
    // 1024, or 16 * 64. The product is taken in 64 bits so that it does not overflow.
    const auto scaled = [&](FT_Fixed scale) {
        return static_cast<int>((static_cast<std::uint64_t>(scale) * face->units_per_EM + (1U << 15)) >> 16);
    };
    opened->shaper = hb_font_create(file.shaperFace);
    hb_font_set_scale(opened->shaper, scaled(metrics.x_scale), scaled(metrics.y_scale));
    hb_font_set_ppem(opened->shaper, metrics.x_ppem, metrics.y_ppem);
    if (!FT_IS_SCALABLE(face)) {
        hb_font_t* outlines = opened->shaper;
        // The sub-font holds its own reference to the parent, so the one held here is given up.
        // The parent still answers what strikeFunctions() leaves out, such as which glyph a
        // character has.
        opened->shaper = hb_font_create_sub_font(outlines);
        hb_font_destroy(outlines);
        hb_font_set_funcs(opened->shaper, strikeFunctions(), opened.get(), nullptr);
    }
    // Taken before the move empties the pointer; the FontFace itself stays where it is.
    const FontFace& result = *opened;
    file.sizes.emplace(pixels, std::move(opened));
    return result;
}

const FontFace& WindowFonts::primary(Font font) const
{
    return open(font.weight == FontWeight::Bold ? bold_ : regular_, pixels(font));
}

// Index 0 is the missing glyph. The character map belongs to the file, so the answer is the same
// at any of its sizes.
bool WindowFonts::has(const FontFace& face, char32_t character)
{
    return FT_Get_Char_Index(face.face, character) != 0;
}

const FontFace& WindowFonts::faceFor(char32_t character, Font font, bool emojiPresentation) const
{
    // Opened before anything else, so a main font that cannot be opened raises its error here,
    // whatever the character.
    const FontFace& main = primary(font);
    // Controls and joiners belong to whatever they join; the main font stands for them.
    if (Platform::Utf8::isControl(character) || character == 0x200D ||
        (character >= 0xFE00 && character <= 0xFE0F)) {
        return main;
    }
    // A character shown as an emoji by default comes in colour where a font has it so, even when
    // the main font has a plain drawing of it.
    // (None is below U+231A: the common case asks ICU's emoji data nothing.)
    const bool emoji =
        emojiPresentation || (character >= 0x231A &&
                              u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_EMOJI_PRESENTATION));
    if (!emoji && has(main, character)) {
        return main;
    }
    // For an emoji this asks for a colour font alone. When there is none, the main font stands in,
    // with its plain drawing if it has one.
    File* fallback = fallbackFor(character, emoji);
    return fallback ? open(*fallback, pixels(font)) : main;
}

// Looks first at the answers already given, then through the fallbacks already open, and asks
// fontconfig last, as the dearest step. The file returned may not be open yet; faceFor opens it.
WindowFonts::File* WindowFonts::fallbackFor(char32_t character, bool color) const
{
    // Code points end at 0x10FFFF, so the top bit is free to tell the two questions apart: U+1F600
    // in colour is kept under 0x8001F600.
    const char32_t key = color ? character | colourKey : character;
    if (auto known = fallbackOf_.find(key); known != fallbackOf_.end()) {
        return known->second;
    }
    File* found = nullptr;
    for (File& file : fallbacks_) {
        // Whichever size was opened will do, since the characters and the colour are the file's. A
        // file with no size open has no face to ask and is passed over.
        if (!file.sizes.empty() && has(*file.sizes.begin()->second, character) &&
            (!color || file.sizes.begin()->second->color)) {
            found = &file;
            break;
        }
    }
    if (!found) {
        if (const FontLookup* lookup = fontLookup()) {
            if (const std::optional<std::string> path = lookup->fileWith(character, color)) {
                // A path can be listed already though the loop above passed it over; using its
                // entry again keeps one File to a path. Pointers in fallbackOf_ survive the append
                // because a list does not move its elements.
                auto same = std::find_if(fallbacks_.begin(), fallbacks_.end(),
                                         [&](const File& known) { return known.path == *path; });
                found = same != fallbacks_.end() ? &*same : &fallbacks_.emplace_back(File{*path, {}, {}});
            }
        }
    }
    // Null is remembered too, so a character that no font has is not searched for again each time
    // it is drawn.
    fallbackOf_.emplace(key, found);
    return found;
}

const FontLookup* WindowFonts::fontLookup() const
{
    // The first character no open font has: only now is fontconfig loaded, and tried only once.
    if (!lookup_ && !lookupFailed_) {
        try {
            lookup_ = std::make_unique<FontLookup>();
        } catch (const Platform::InvalidOperationError& error) {
            lookupFailed_ = true;
            Platform::Log::error(std::string(error.what()) +
                                 "; characters DejaVu Sans lacks are drawn as its missing-glyph box");
        }
    }
    return lookup_.get();
}

// Rounds up to a whole pixel so that the tops of letters are not cut: 1900 units at a y_scale of
// 32768 are 950 in 26.6, or 14.8 pixels, and give 15.
int WindowFonts::ascent(Font font) const
{
    const FontFace& face = primary(font);
    return static_cast<int>((FT_MulFix(face.face->ascender, face.size->metrics.y_scale) + 63) >> 6);
}

// The descender is negative below the baseline, so subtracting it adds its depth. The sum is
// rounded up once, not each part: 1900 and -480 units at a y_scale of 32768 make 1190 in 26.6, or
// 18.6 pixels, and give 19.
int WindowFonts::height(Font font) const
{
    const FontFace& face = primary(font);
    const FT_Long span = FT_MulFix(face.face->ascender - face.face->descender, face.size->metrics.y_scale);
    return static_cast<int>((span + 63) >> 6);
}

const GlyphImage& WindowFonts::glyph(const FontFace& face, unsigned index) const
{
    // The key is the raw bytes of the face's address and the glyph's index. The address stands for
    // both file and pixel size, as each size has a FontFace of its own.
    const FontFace* facePointer = &face;
    std::string key(reinterpret_cast<const char*>(&facePointer), sizeof facePointer);
    key.append(reinterpret_cast<const char*>(&index), sizeof index);
    if (const GlyphImage* found = glyphs_.find(key)) {
        return *found;
    }
    GlyphImage image;
    FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | (face.color ? FT_LOAD_COLOR : 0);
    // The face has a single slot, which the next glyph loaded overwrites at any size, so the
    // pixels are copied out of it below.
    FT_GlyphSlot slot = face.face->glyph;
    FT_Activate_Size(face.size);
    // A glyph that cannot be drawn is left out, as an empty image, rather than ending the frame.
    if (FT_Load_Glyph(face.face, index, flags) == 0 &&
        (slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0)) {
        const FT_Bitmap& bitmap = slot->bitmap;
        const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
            image.color = true;
            // Size and offsets are scaled alike, so the image keeps its place against the
            // baseline: 136 by 128 at a scale of 0.2 becomes 27 by 26. At least one pixel is kept
            // each way.
            image.width = std::max(1, static_cast<int>(std::lround(width * face.scale)));
            image.height = std::max(1, static_cast<int>(std::lround(height * face.scale)));
            image.left = static_cast<int>(std::lround(slot->bitmap_left * face.scale));
            image.top = static_cast<int>(std::lround(slot->bitmap_top * face.scale));
            image.pixels = shrink(bitmap.buffer, width, height, bitmap.pitch, image.width, image.height);
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            image.width = width;
            image.height = height;
            image.left = slot->bitmap_left;
            image.top = slot->bitmap_top;
            image.pixels.resize(static_cast<std::size_t>(width * height));
            // Rows are copied one by one because pitch can be wider than the row. A mono bitmap
            // packs eight pixels to a byte, leftmost in the highest bit: x = 10 is bit 5 of byte
            // 1, and becomes 0 or 255.
            for (int y = 0; y < height; ++y) {
                const std::uint8_t* row = bitmap.buffer + y * bitmap.pitch;
                for (int x = 0; x < width; ++x) {
                    image.pixels[static_cast<std::size_t>(y * width + x)] =
                        bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x]
                                                                : ((row[x / 8] >> (7 - x % 8)) & 1) * 255;
                }
            }
        }
    }
    // An empty image is cached as well, so a glyph that failed is not tried again while its entry
    // lasts.
    const std::size_t bytes = sizeof image + image.pixels.size();
    return glyphs_.insert(std::move(key), std::move(image), bytes);
}

// Bold at 20 pixels, right to left, gives "20b<:". The pixel size is used, not the font's own, so
// sizes that round to the same pixels share entries. The colon ends the prefix, so text that
// starts with digits cannot run into it.
std::string WindowFonts::keyPrefix(Font font, bool rightToLeft) const
{
    return std::to_string(pixels(font)) + (font.weight == FontWeight::Bold ? "b" : "r") +
           (rightToLeft ? "<:" : ">:");
}

const ShapedLine& WindowFonts::shape(std::string_view utf8, Font font, bool rightToLeft) const
{
    std::string key = keyPrefix(font, rightToLeft);
    key.append(utf8);
    if (const ShapedLine* found = shaped_.find(key)) {
        return *found;
    }
    ShapedLine line = ShapedLine::shape(*this, utf8, font, rightToLeft);
    // Counted before the call below, where the line is moved from.
    const std::size_t bytes = line.bytes();
    return shaped_.insert(std::move(key), std::move(line), bytes);
}

// Builds a line from the widths of its pieces and shapes just those whose width is not known.
// After an edit in a long line, the untouched pieces cost a lookup each.
const LineLayout& WindowFonts::layout(std::string_view utf8, Font font) const
{
    // The direction is the text's own: only a line not laid out yet needs to find it.
    std::string key = keyPrefix(font, false);
    // The line asked again and again (the caret moving through it) is compared, not hashed.
    if (lastLayout_ && lastLayoutKey_.size() == key.size() + utf8.size() &&
        lastLayoutKey_.compare(0, key.size(), key) == 0 &&
        lastLayoutKey_.compare(key.size(), utf8.size(), utf8) == 0) {
        return *lastLayout_;
    }
    key.append(utf8);
    if (const LineLayout* found = layouts_.find(key)) {
        // Kept for the comparison above, so that asking for this line again skips the cache
        // altogether.
        lastLayoutKey_ = key;
        lastLayout_ = found;
        return *found;
    }
    // Nothing goes into layouts_ until the whole line is measured, so an error while shaping
    // leaves lastLayout_ pointing at a line still in the cache.
    LineLayout line;
    // The direction is found once from the whole line and holds for each piece, even one that
    // would read the other way by itself. That is why the pieces' keys carry it.
    const bool rightToLeft = line.rightToLeft = Platform::TextBoundaries::isRightToLeft(utf8);
    const std::string prefix = keyPrefix(font, rightToLeft);
    const std::vector<std::size_t> cuts = LineLayout::cuts(utf8);
    std::string pieceKey;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        // A piece runs to the next cut and the last one to the end of the text: cuts 0, 4 and 9 in
        // 12 bytes give 0-4, 4-9 and 9-12.
        const std::size_t start = cuts[i], end = i + 1 < cuts.size() ? cuts[i + 1] : utf8.size();
        const std::string_view piece = utf8.substr(start, end - start);
        pieceKey.assign(prefix);
        pieceKey.append(piece);
        const double* known = widths_.find(pieceKey);
        const double width = known ? *known : shape(piece, font, rightToLeft).width;
        if (!known) {
            widths_.insert(pieceKey, width, sizeof width);
        }
        // x is the sum of the widths before the piece, as if the line ran from left to right; the
        // loop below mirrors it where it does not.
        line.pieces.push_back({start, end, line.width, width});
        line.width += width;
    }
    if (rightToLeft) {
        // The first piece at the right end.
        for (LineLayout::Piece& piece : line.pieces) {
            // Widths 30 and 20 make a line of 50: the x of the pieces goes from 0 and 30 to 20 and
            // 0.
            piece.x = line.width - piece.x - piece.width;
        }
    }
    const std::size_t bytes = sizeof line + line.pieces.size() * sizeof(LineLayout::Piece);
    // Copied first, because the insert below moves the key away.
    lastLayoutKey_ = key;
    lastLayout_ = &layouts_.insert(std::move(key), std::move(line), bytes);
    return *lastLayout_;
}

// Finds the file by the address of the face, so the face has to be one that open() returned from
// this object.
const FontFace& WindowFonts::resized(const FontFace& face, int pixels) const
{
    for (File* file : {&regular_, &bold_}) {
        for (const auto& [size, opened] : file->sizes) {
            if (opened.get() == &face) {
                return open(*file, pixels);
            }
        }
    }
    for (File& file : fallbacks_) {
        for (const auto& [size, opened] : file.sizes) {
            if (opened.get() == &face) {
                return open(file, pixels);
            }
        }
    }
    // A face that belongs to none of the files comes back at the size it has.
    return face;
}

// The result goes to the caller as it is, without dividing by the scale. Some callers pass empty
// text, wanting just the height or the log entry.
Size WindowFonts::approximately(std::string_view utf8, Font font, const char* what) const
{
    if (!approximationLogged_) {
        approximationLogged_ = true;
        Platform::Log::error(std::string(what) + "; text is measured approximately until the font opens");
    }
    return approximate_.measure(utf8, font);
}

Size WindowFonts::measure(std::string_view utf8, Font font) const
{
    try {
        // Empty text has no width but still the height of a line, and needs no layout.
        const double width = utf8.empty() ? 0 : layout(utf8, font).width;
        return {width / scale_, height(font) / scale_};
    } catch (const Platform::InvalidOperationError& error) {
        return approximately(utf8, font, error.what());
    }
}

double WindowFonts::lineHeight(Font font) const
{
    try {
        return height(font) / scale_;
    } catch (const Platform::InvalidOperationError& error) {
        return approximately({}, font, error.what()).height;
    }
}

bool WindowFonts::eachPiece(std::string_view utf8, const std::vector<std::size_t>& offsets, Font font,
                            const std::function<void(const Platform::CaretPlacement&,
                                                     const LineLayout::Piece&, std::size_t)>& each) const
{
    const LineLayout* laidOut = nullptr;
    try {
        laidOut = &layout(utf8, font);
    } catch (const Platform::InvalidOperationError& error) {
        approximately({}, font, error.what());
        return false;
    }
    // Both are kept from one offset to the next, so offsets in the same piece share a placement.
    // With pieces 0-4 and 4-9, the offsets 1, 2 and 5 ask for two placements; offsets that jump
    // back and forth ask again at each change.
    const LineLayout::Piece* current = nullptr;
    std::optional<Platform::CaretPlacement> placement;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const LineLayout::Piece& piece = laidOut->pieceAt(std::min(offsets[i], utf8.size()));
        if (!placement || &piece != current) {
            current = &piece;
            // Shaping fills shaped_ and leaves layouts_ alone, so laidOut stays good through the
            // loop as long as the callback lays out no other line. The placement is held here by
            // value, so it does not depend on the shaped piece staying in its cache.
            placement = shape(utf8.substr(piece.start, piece.end - piece.start), font, laidOut->rightToLeft)
                            .placement();
        }
        each(*placement, piece, i);
    }
    return true;
}

std::vector<double> WindowFonts::caretPositions(std::string_view utf8,
                                                const std::vector<std::size_t>& offsets, Font font) const
{
    std::vector<double> positions;
    positions.reserve(offsets.size());
    const bool shaped =
        eachPiece(utf8, offsets, font, [&](const auto& placement, const auto& piece, std::size_t i) {
            // Limited again because the callback gets the index, not the offset that eachPiece
            // limited.
            const std::size_t offset = std::min(offsets[i], utf8.size());
            // Carets are counted from the piece's first byte: for a piece at byte 4 with x 30,
            // offset 6 reads caret 2; if that is 11, the position is 41 pixels, or 20.5 points at
            // scale 2.
            positions.push_back((piece.x + placement.carets()[offset - piece.start]) / scale_);
        });
    // When eachPiece gives false it has called back for no offset, so no positions are half filled
    // and the approximate ones replace them all.
    return shaped ? positions : approximate_.caretPositions(utf8, offsets, font);
}

std::vector<std::pair<double, double>>
WindowFonts::characterExtents(std::string_view utf8, const std::vector<std::size_t>& boundaries,
                              Font font) const
{
    // A character lies in one piece: the pieces are cut between characters.
    std::vector<std::pair<double, double>> extents;
    // Boundaries 0, 4 and 6 enclose two characters, 0-4 and 4-6, so the last one starts none. The
    // test for empty avoids stepping back from the end of an empty list.
    const std::vector<std::size_t> starts(boundaries.begin(),
                                          boundaries.empty() ? boundaries.end() : boundaries.end() - 1);
    const bool shaped =
        eachPiece(utf8, starts, font, [&](const auto& placement, const auto& piece, std::size_t i) {
            const std::size_t start = std::min(boundaries[i], utf8.size()) - piece.start;
            // i + 1 is within the list because starts is one shorter than boundaries.
            const std::size_t end = std::min(boundaries[i + 1], piece.end) - piece.start;
            const auto [left, right] = placement.extent(start, end);
            extents.emplace_back((piece.x + left) / scale_, (piece.x + right) / scale_);
        });
    return shaped ? extents : approximate_.characterExtents(utf8, boundaries, font);
}

std::pair<std::size_t, std::size_t> WindowFonts::bytesBetween(std::string_view utf8, double x0, double x1,
                                                              Font font) const
{
    try {
        // The layout works in pixels, so the range in points is scaled up on the way in; the byte
        // offsets that come back need no conversion.
        return layout(utf8, font).bytesBetween(x0 * scale_, x1 * scale_);
    } catch (const Platform::InvalidOperationError&) {
        // With no font to measure by, the whole text counts as lying between the two positions.
        return {0, utf8.size()};
    }
}

} // namespace Device
