/*
 * Lines up the visible children along one axis and gives them the whole breadth of the other.
 * Measure and LayoutChildren both ask a child for its size with the stacking axis unbounded, so a
 * long child is not squeezed to fit. LayoutChildren notes what it placed in placed_, and
 * KeepsPlaceOf compares that record and the child's bounds with what the child wants now. The
 * setters go through SetMeasuredProperty, so a changed value asks for layout again.
 */
#include "forms/StackLayout.h"

#include "core/MissingArgumentError.h"
#include "forms/ValueConverter.h"

#include <algorithm>
#include <limits>

namespace Forms {

constinit const Property<StackLayout, std::span<const std::unique_ptr<VisualElement>>>
    StackLayout::ChildrenProperty{"Children", {}};
constinit const Property<StackLayout, double> StackLayout::SpacingProperty{
    "Spacing", 6, ValueConverter::ToDouble, &StackLayout::SetSpacing};
constinit const Property<StackLayout, Thickness> StackLayout::PaddingProperty{
    "Padding", {}, ValueConverter::ToThickness, &StackLayout::SetPadding};
constinit const Property<StackLayout, StackOrientation> StackLayout::OrientationProperty{
    "Orientation", StackOrientation::Vertical, ValueConverter::ToOrientation, &StackLayout::SetOrientation};

const PropertyList& StackLayout::PropertyDescriptors()
{
    static const PropertyList list =
        WithProperties(VisualElement::PropertyDescriptors(),
                       {&ChildrenProperty, &SpacingProperty, &PaddingProperty, &OrientationProperty});
    return list;
}

namespace {
constexpr double unbounded = std::numeric_limits<double>::infinity();
}

void StackLayout::Add(std::unique_ptr<VisualElement> child)
{
    if (!child) {
        throw Platform::MissingArgumentError("StackLayout::Add: the child is null");
    }
    // The child is stored before InvalidateMeasure runs: ArrangesChildren is then true, so the
    // request cannot be dropped on the ground that the stack itself stays in place.
    AdoptChild(*child);
    children_.push_back(std::move(child));
    OnPropertyChanged(ChildrenProperty);
    InvalidateMeasure();
}

void StackLayout::SetSpacing(double spacing)
{
    SetMeasuredProperty(spacing_, spacing, SpacingProperty);
}

void StackLayout::SetPadding(Thickness padding)
{
    SetMeasuredProperty(padding_, padding, PaddingProperty);
}

void StackLayout::SetOrientation(StackOrientation orientation)
{
    SetMeasuredProperty(orientation_, orientation, OrientationProperty);
}

Device::Size StackLayout::Measure(Device::Size available) const
{
    // An infinite side stays infinite when the padding is taken off.
    Device::Size inner{std::max(0.0, available.width - padding_.Horizontal()),
                       std::max(0.0, available.height - padding_.Vertical())};
    double length = 0;
    double breadth = 0;
    int shown = 0;
    for (const auto& child : children_) {
        if (!child->IsVisible()) {
            continue;
        }
        Device::Size wanted = IsVertical() ? child->Measure({inner.width, unbounded})
                                           : child->Measure({unbounded, inner.height});
        length += IsVertical() ? wanted.height : wanted.width;
        breadth = std::max(breadth, IsVertical() ? wanted.width : wanted.height);
        ++shown;
    }
    // Gaps lie between shown children only: three of length 40 with spacing 6 give 120 + 12 = 132.
    if (shown > 1) {
        length += spacing_ * (shown - 1);
    }
    return IsVertical() ? Device::Size{breadth + padding_.Horizontal(), length + padding_.Vertical()}
                        : Device::Size{length + padding_.Horizontal(), breadth + padding_.Vertical()};
}

void StackLayout::LayoutChildren(Device::Rect bounds)
{
    Device::Rect inner = padding_.Inset(bounds);
    double position = IsVertical() ? inner.minY() : inner.minX();
    // Rebuilt on each layout, so a child hidden now or added later is not taken for a placed one.
    placed_.clear();
    for (const auto& child : children_) {
        if (!child->IsVisible()) {
            continue;
        }
        double length = WantedLength(*child, inner);
        if (IsVertical()) {
            child->Layout({{inner.minX(), position}, {inner.size.width, length}});
        } else {
            child->Layout({{position, inner.minY()}, {length, inner.size.height}});
        }
        placed_.push_back(child.get());
        // With spacing 6, a first child of length 40 at position 0 puts the second at 46.
        position += length + spacing_;
    }
}

bool StackLayout::KeepsPlaceOf(const VisualElement& child) const
{
    // While a layout is due, the stored bounds say nothing reliable, and a child just hidden or
    // just shown moves its neighbours.
    if (NeedsLayout() || !child.IsVisible() ||
        std::find(placed_.begin(), placed_.end(), &child) == placed_.end()) {
        return false;
    }
    Device::Size placedSize = child.Bounds().size;
    // The exact comparison works because WantedLength also produced the length that LayoutChildren
    // handed out.
    return WantedLength(child, padding_.Inset(Bounds())) ==
           (IsVertical() ? placedSize.height : placedSize.width);
}

double StackLayout::WantedLength(const VisualElement& child, Device::Rect inner) const
{
    return IsVertical() ? child.Measure({inner.size.width, unbounded}).height
                        : child.Measure({unbounded, inner.size.height}).width;
}

} // namespace Forms
