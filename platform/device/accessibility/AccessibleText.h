#pragma once

#include <atk/atk.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Device {

// A node's text as AT-SPI reads it. Offsets are in characters (code points), and whatever a
// client sends is clamped to the text without overflow. The runs around an offset (characters as
// a reader counts them, words, sentences) are found from the text near it with ICU's break
// iterators, as the editing model finds them; nothing reads the text more than once a call.
// Copies share the text.
class AccessibleText
{
public:
    // Character offsets [start, end).
    struct Run
    {
        long start = 0;
        long end = 0;
        bool operator==(const Run&) const = default;
    };
    enum class Side
    {
        Before,
        At,
        After,
    };

    // Whether a UTF-8 byte begins a character, as offsets count them: any but a continuation byte.
    static bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }
    // How many characters (code points) a UTF-8 text holds, as offsets count them.
    static long characterCount(std::string_view utf8);

    AccessibleText();
    // The revision is the view's count of its text's changes, by which an unchanged text is known
    // without reading it; 0 where the view keeps none (the texts are then compared).
    explicit AccessibleText(std::string utf8, std::uint64_t revision = 0);

    const std::string& utf8() const { return *utf8_; }
    std::uint64_t revision() const { return revision_; }
    long length() const { return length_; }
    bool operator==(const AccessibleText& other) const;

    // The offset within [0, length].
    long clamp(long offset) const;
    // [start, end) within the text; an end below 0 or past the text is its end.
    Run range(long start, long end) const;
    std::string slice(Run run) const;
    // The byte where the character at offset (clamped) starts, and the character offset of a byte.
    std::size_t byteAt(long offset) const;
    long offsetOf(std::size_t byte) const;
    // The character (grapheme cluster) holding the offset; empty at the text's end.
    Run character(long offset) const;
    // The run between two boundaries of the kind around the offset, or the one before or after it.
    Run segment(AtkTextBoundary boundary, long offset, Side side) const;
    Run granule(AtkTextGranularity granularity, long offset) const;

private:
    std::shared_ptr<const std::string> utf8_;
    std::uint64_t revision_ = 0;
    long length_ = 0;
};

} // namespace Device
