#include "core/CaretPlacement.h"

#include <algorithm>
#include <limits>

namespace Platform {

namespace {

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// The x before the byte offset inside the box (its start to its end): from the edge its text starts
// at to the one it ends at, in proportion to the bytes.
double across(const CaretPlacement::Box& box, std::size_t offset)
{
    const double leading = box.rightToLeft ? box.right : box.left;
    const double trailing = box.rightToLeft ? box.left : box.right;
    const double part = static_cast<double>(offset - box.start) / static_cast<double>(box.end - box.start);
    return leading + part * (trailing - leading);
}

} // namespace

CaretPlacement::CaretPlacement(const std::vector<Box>& boxes, std::size_t length)
    : carets_(length + 1, 0), startOf_(length + 1, 0), endOf_(length + 1, 0)
{
    // The levels of the boxes that hold the byte at each offset and the byte before it.
    std::vector<std::size_t> startingIn(length + 1, none), endingIn(length + 1, none);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        if (box.start >= box.end || box.end > length) {
            continue;
        }
        for (std::size_t at = box.start; at <= box.end; ++at) {
            if (at < box.end) {
                startOf_[at] = across(box, at);
                startingIn[at] = i;
            }
            if (at > box.start) {
                endOf_[at] = across(box, at);
                endingIn[at] = i;
            }
        }
    }
    for (std::size_t at = 0; at <= length; ++at) {
        const std::size_t before = endingIn[at], after = startingIn[at];
        if (after == none) {
            startOf_[at] = endOf_[at];
        } else if (before == none) {
            endOf_[at] = startOf_[at];
        }
        const bool deeperAfter =
            after != none && (before == none || boxes[after].level > boxes[before].level);
        carets_[at] = deeperAfter ? startOf_[at] : endOf_[at];
    }
}

std::pair<double, double> CaretPlacement::extent(std::size_t start, std::size_t end) const
{
    start = std::min(start, startOf_.size() - 1);
    end = std::min(std::max(start, end), endOf_.size() - 1);
    return std::minmax(startOf_[start], endOf_[end]);
}

} // namespace Platform
