#pragma once

#include "device/ApproximateTextMetrics.h"
#include "device/TextMetrics.h"
#include "device/window/BoundedCache.h"
#include "device/window/LineLayout.h"
#include "device/window/MappedFile.h"
#include "device/window/ShapedLine.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_SizeRec_* FT_Size;
typedef struct hb_face_t hb_face_t;
typedef struct hb_font_t hb_font_t;

namespace Device {

class FontLookup;

// One font file opened at one pixel size, for shaping (HarfBuzz) and drawing (FreeType): the file's
// face, and this size of it, which FreeType's calls take once activated.
struct FontFace
{
    FT_Face face = nullptr;
    FT_Size size = nullptr;
    hb_font_t* shaper = nullptr;
    // Pixels drawn per pixel of the face: 1, except for a bitmap font (colour emoji) whose fixed
    // size is scaled to the size asked for.
    double scale = 1;
    bool color = false;
};

// A glyph as drawn: an 8-bit coverage mask, or premultiplied BGRA for colour glyphs; left and top
// from the pen position on the baseline.
struct GlyphImage
{
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    bool color = false;
    std::vector<std::uint8_t> pixels;
};

// DejaVu Sans (regular and bold) at the pixel sizes asked for, and for characters it lacks the
// fonts that fontconfig names, asked only when such a character first appears. Text is shaped by
// ShapedLine; metrics are in points: pixel sizes divided by the scale. Each file is mapped into
// memory once, when first needed, and its descriptor closed, so that opening another size takes
// no file descriptor (a process low on them still draws) and only the pages read are resident.
class WindowFonts : public TextMetrics
{
public:
    // Raises LaunchArgumentError when the font cannot be found or FreeType cannot start.
    explicit WindowFonts(double scale);
    ~WindowFonts() override;
    WindowFonts(const WindowFonts&) = delete;
    WindowFonts& operator=(const WindowFonts&) = delete;

    // Text as it is drawn: controls take no room. While the main font cannot be opened, text is
    // measured approximately, said once in the log, so that layout goes on.
    Size measure(std::string_view utf8, Font font) const override;
    double lineHeight(Font font) const override;
    std::string fontFamily() const override { return "DejaVu Sans"; }
    std::vector<double> caretPositions(std::string_view utf8, const std::vector<std::size_t>& offsets,
                                       Font font) const override;
    std::vector<std::pair<double, double>> characterExtents(std::string_view utf8,
                                                            const std::vector<std::size_t>& boundaries,
                                                            Font font) const override;
    std::pair<std::size_t, std::size_t> bytesBetween(std::string_view utf8, double x0, double x1,
                                                     Font font) const override;

    // The line laid out at font.size * scale pixels, its pieces shaped as far as their widths;
    // what was laid out and shaped last is kept, within a budget of bytes. A reference holds until
    // the next line is laid out.
    const LineLayout& layout(std::string_view utf8, Font font) const;
    // A piece of a line shaped, in the line's direction. A reference holds until the next piece is
    // shaped.
    const ShapedLine& shape(std::string_view utf8, Font font, bool rightToLeft) const;
    // The face's font file at another pixel size: what a canvas at another scale draws with.
    const FontFace& resized(const FontFace& face, int pixels) const;
    // The main font at the size: every line's height and baseline are its. Raises
    // InvalidOperationError when it cannot be opened.
    const FontFace& primary(Font font) const;
    // The face that draws the character: the main font when it has it, else a fallback that does,
    // else the main font (its missing-glyph box). An emoji, or a character asked to look like one
    // (followed by U+FE0F: emojiPresentation), comes from a colour font where one has it.
    const FontFace& faceFor(char32_t character, Font font, bool emojiPresentation = false) const;
    // Pixels from the top of a line to its baseline, and the line's height in pixels.
    int ascent(Font font) const;
    int height(Font font) const;
    const GlyphImage& glyph(const FontFace& face, unsigned index) const;
    double scale() const { return scale_; }

private:
    struct File
    {
        std::string path;
        std::map<int, std::unique_ptr<FontFace>> sizes; // by pixel size
        MappedFile contents;                            // mapped when first opened, for all sizes
        // Opened once for all sizes: FreeType's face (its sizes, its glyph loader) and HarfBuzz's
        // (its tables, sanitized once, and its shape plans).
        FT_Face face = nullptr;
        hb_face_t* shaperFace = nullptr;
    };

    int pixels(Font font) const;
    // What a cache's key starts with for text in the font and direction.
    std::string keyPrefix(Font font, bool rightToLeft) const;
    const FontFace& open(File& file, int pixels) const;
    // The file of a fallback font that has the character (in colour, if asked), asking fontconfig
    // on the first miss; nullptr when none has it.
    File* fallbackFor(char32_t character, bool color) const;
    // fontconfig, loaded at the first call unless finding DejaVu Sans needed it; nullptr (said once
    // in the log) when it cannot be.
    const FontLookup* fontLookup() const;
    static bool has(const FontFace& face, char32_t character);
    // Calls each(placement, piece, i) for each offsets[i] in turn (at most the text's size) with
    // the piece of the line laid out that holds it and the placement of that piece's carets: a
    // piece is placed once for the offsets in a row that it holds. False, with what went wrong
    // logged, while the main font cannot be opened.
    bool eachPiece(std::string_view utf8, const std::vector<std::size_t>& offsets, Font font,
                   const std::function<void(const Platform::CaretPlacement&, const LineLayout::Piece&,
                                            std::size_t)>& each) const;
    // Approximate metrics while the main font cannot be opened; what went wrong is logged once.
    Size approximately(std::string_view utf8, Font font, const char* what) const;

    double scale_;
    FT_Library library_ = nullptr;
    mutable File regular_;
    mutable File bold_;
    // Fallback files in the order they were found, and the characters no font has; a colour
    // fallback is kept under the character with colourKey added.
    static constexpr char32_t colourKey = 0x80000000;
    mutable std::list<File> fallbacks_;
    mutable std::unordered_map<char32_t, File*> fallbackOf_;
    mutable std::unique_ptr<FontLookup> lookup_;
    mutable bool lookupFailed_ = false;
    // Recently used glyphs, laid out lines, shaped pieces and their widths, each keyed by font and
    // text (a glyph by its face and index); widths are kept longer than whole pieces, so that
    // laying out a long line again after an edit shapes only the pieces that changed.
    mutable BoundedCache<GlyphImage> glyphs_;
    mutable BoundedCache<LineLayout> layouts_;
    mutable BoundedCache<ShapedLine> shaped_;
    mutable BoundedCache<double> widths_;
    // The line laid out or found last, which only laying out another can drop from its cache.
    mutable std::string lastLayoutKey_;
    mutable const LineLayout* lastLayout_ = nullptr;
    ApproximateTextMetrics approximate_;
    mutable bool approximationLogged_ = false;
};

} // namespace Device
