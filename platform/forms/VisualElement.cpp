/*
 * Holds the size an element asks for and the bounds it is given, and carries requests for a new
 * layout up the tree. InvalidateMeasure either finds that nothing would move or marks the path to
 * the root and raises LayoutRequested there; a later Layout clears the marks on its way down.
 */
#include "forms/VisualElement.h"

#include "forms/ValueConverter.h"

namespace Forms {

constinit const Property<VisualElement, Device::Rect> VisualElement::BoundsProperty{"Bounds", {}};
constinit const Property<VisualElement, bool> VisualElement::IsVisibleProperty{
    "IsVisible", true, ValueConverter::ToBool, &VisualElement::SetIsVisible};

const PropertyList& VisualElement::PropertyDescriptors()
{
    static const PropertyList list =
        WithProperties(Element::PropertyDescriptors(), {&BoundsProperty, &IsVisibleProperty});
    return list;
}

void VisualElement::SetIsVisible(bool visible)
{
    SetMeasuredProperty(visible_, visible, IsVisibleProperty);
}

Device::Size VisualElement::Measure(Device::Size available) const
{
    // An empty hook brings the default request back.
    return sizeRequestHook_ ? sizeRequestHook_(available) : defaultSizeRequest_;
}

void VisualElement::SetSizeRequestHook(SizeRequestHook hook)
{
    sizeRequestHook_ = std::move(hook);
    InvalidateMeasure();
}

void VisualElement::SetDefaultSizeRequest(Device::Size size)
{
    defaultSizeRequest_ = size;
    InvalidateMeasure();
}

void VisualElement::Layout(Device::Rect bounds)
{
    // Bounds and mark are set before the children are placed, so a child that invalidates
    // meanwhile can mark this element again; the notification comes last, when the children are in
    // place.
    bounds_ = bounds;
    needsLayout_ = false;
    LayoutChildren(bounds);
    OnPropertyChanged(BoundsProperty);
}

void VisualElement::InvalidateMeasure()
{
    if (!ArrangesChildren() && StaysInPlace()) {
        return;
    }
    VisualElement* element = this;
    for (;;) {
        element->needsLayout_ = true;
        VisualElement* parent = element->layoutParent_;
        if (parent == nullptr) {
            break;
        }
        element = parent;
    }
    element->LayoutRequested.Raise(element, EventArgs());
}

// A new wanted size that leaves the element where it is leaves its parent's arrangement as it was,
// though perhaps not the parent's own wanted size: the same question goes up to the root.
bool VisualElement::StaysInPlace() const
{
    const VisualElement* element = this;
    for (VisualElement* parent = layoutParent_; parent != nullptr; parent = parent->layoutParent_) {
        if (!parent->KeepsPlaceOf(*element)) {
            return false;
        }
        element = parent;
    }
    // An element without a layout parent has nobody to hold it in place, so a root does ask for
    // layout.
    return element != this;
}

} // namespace Forms
