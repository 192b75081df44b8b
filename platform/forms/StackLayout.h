#pragma once

#include "forms/StackOrientation.h"
#include "forms/Thickness.h"
#include "forms/VisualElement.h"

#include <memory>
#include <span>
#include <vector>

namespace Forms {

// Places its visible children one after the other (top to bottom unless horizontal), each
// given its wanted length and the whole breadth, with Spacing between them and Padding around.
class StackLayout : public VisualElement
{
public:
    // Changed by Add; markup gives the children as child elements.
    static const Property<StackLayout, std::span<const std::unique_ptr<VisualElement>>> ChildrenProperty;
    static const Property<StackLayout, double> SpacingProperty;
    static const Property<StackLayout, Thickness> PaddingProperty;
    static const Property<StackLayout, StackOrientation> OrientationProperty;
    static const PropertyList& PropertyDescriptors();

    void Add(std::unique_ptr<VisualElement> child);
    const std::vector<std::unique_ptr<VisualElement>>& Children() const { return children_; }

    double Spacing() const { return spacing_; }
    void SetSpacing(double spacing);
    Thickness Padding() const { return padding_; }
    void SetPadding(Thickness padding);
    StackOrientation Orientation() const { return orientation_; }
    void SetOrientation(StackOrientation orientation);

    Device::Size Measure(Device::Size available) const override;

protected:
    void LayoutChildren(Device::Rect bounds) override;
    bool ArrangesChildren() const override { return !children_.empty(); }
    // A child keeps its place while it is shown and wants the length it was given: its breadth is
    // the stack's anyway.
    bool KeepsPlaceOf(const VisualElement& child) const override;

private:
    bool IsVertical() const { return orientation_ == StackOrientation::Vertical; }
    // The length the child wants across `inner`, the stack's bounds inside its padding.
    double WantedLength(const VisualElement& child, Device::Rect inner) const;

    std::vector<std::unique_ptr<VisualElement>> children_;
    // The children the last layout placed, in order.
    std::vector<const VisualElement*> placed_;
    double spacing_ = SpacingProperty.Default();
    Thickness padding_ = PaddingProperty.Default();
    StackOrientation orientation_ = OrientationProperty.Default();
};

} // namespace Forms
