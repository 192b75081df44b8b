#include "core/CaretPlacement.h"

#include <limits>

namespace Platform {

namespace {

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// The edge a character's text starts from, and the one it ends at.
double leading(const CaretPlacement::Box& box)
{
    return box.rightToLeft ? box.right : box.left;
}

double trailing(const CaretPlacement::Box& box)
{
    return box.rightToLeft ? box.left : box.right;
}

} // namespace

CaretPlacement::CaretPlacement(const std::vector<Box>& boxes, std::size_t length)
{
    std::vector<std::size_t> startingAt(length + 1, none), endingAt(length + 1, none);
    carets_.assign(length + 1, 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        if (box.start >= box.end || box.end > length) {
            continue;
        }
        startingAt[box.start] = i;
        endingAt[box.end] = i;
        // Within a ligature the caret goes across it in proportion to the bytes.
        for (std::size_t at = box.start + 1; at < box.end; ++at) {
            const double part =
                static_cast<double>(at - box.start) / static_cast<double>(box.end - box.start);
            carets_[at] = leading(box) + part * (trailing(box) - leading(box));
        }
    }
    for (std::size_t at = 0; at <= length; ++at) {
        const std::size_t before = endingAt[at], after = startingAt[at];
        if (after != none && (before == none || boxes[after].level > boxes[before].level)) {
            carets_[at] = leading(boxes[after]);
        } else if (before != none) {
            carets_[at] = trailing(boxes[before]);
        }
    }
}

} // namespace Platform
