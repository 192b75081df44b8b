/*
 * Holds a test view's state and children, and converts between a slider's value and the place of
 * its thumb.
 */
#include "support/TestView.h"

#include <algorithm>

namespace TestSupport {

using namespace Device;

TestView::TestView(ViewKind kind, Rect frame, std::string text)
    : text_(std::move(text)), kind_(kind), frame_(frame)
{
}

TestView& TestView::add(std::unique_ptr<TestView> child)
{
    children_.push_back(std::move(child));
    return *children_.back();
}

Point TestView::pointForValue(double value) const
{
    // An empty range puts the thumb at the left end instead of dividing by zero.
    double fraction = maximum_ > minimum_ ? (value - minimum_) / (maximum_ - minimum_) : 0;
    return {frame_.minX() + thumbRadius + fraction * (frame_.size.width - 2 * thumbRadius),
            frame_.center().y};
}

double TestView::valueAt(Point point) const
{
    // The inverse of pointForValue: with a frame at x 20, 335 wide, x 187.5 gives 153.5 / 307 =
    // 0.5.
    double fraction = (point.x - frame_.minX() - thumbRadius) / (frame_.size.width - 2 * thumbRadius);
    return minimum_ + std::clamp(fraction, 0.0, 1.0) * (maximum_ - minimum_);
}

std::unique_ptr<TestView> view(ViewKind kind, Rect frame, std::string text)
{
    return std::make_unique<TestView>(kind, frame, std::move(text));
}

} // namespace TestSupport
