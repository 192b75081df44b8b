#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Platform {

// Where the caret stands at each byte offset of a line that may run both ways, from where the
// line's characters are drawn. Between runs of two directions a boundary touches two places: the
// caret stays with the character before it (where it would stand just after typing that one) unless
// the character after it is embedded deeper (a higher bidi level), and then it stands at that one's
// leading edge. So each place on the line has one boundary, in the cases a line usually holds. Every
// display draws the caret by this rule and Left and Right walk the places it gives: the two agree.
class CaretPlacement
{
public:
    // A character, or a ligature of several, as drawn: its bytes, its extent on the line and its
    // bidi level (TextBoundaries::DirectionRun), odd where it runs right to left.
    struct Box
    {
        std::size_t start = 0;
        std::size_t end = 0;
        double left = 0;
        double right = 0;
        bool rightToLeft = false;
        unsigned level = 0;
    };

    // boxes: in any order, side by side, their bytes covering the line's length bytes once.
    CaretPlacement(const std::vector<Box>& boxes, std::size_t length);

    // The caret's x before each byte offset, 0 to the length: inside a ligature in proportion.
    const std::vector<double>& carets() const { return carets_; }
    // Where the bytes [start, end) of one character are drawn, left and right: in a ligature the
    // part of it in proportion, whatever the caret's places at its two ends.
    std::pair<double, double> extent(std::size_t start, std::size_t end) const;

private:
    std::vector<double> carets_;
    // The x before each byte offset in the box that holds the byte there, and in the box that
    // holds the byte before it: the caret takes one of the two.
    std::vector<double> startOf_;
    std::vector<double> endOf_;
};

} // namespace Platform
