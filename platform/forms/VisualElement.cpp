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
    bounds_ = bounds;
    needsLayout_ = false;
    LayoutChildren(bounds);
    OnPropertyChanged(BoundsProperty);
}

void VisualElement::InvalidateMeasure()
{
    VisualElement* element = this;
    for (;;) {
        element->needsLayout_ = true;
        auto* parent = dynamic_cast<VisualElement*>(element->Parent().get());
        if (parent == nullptr) {
            break;
        }
        element = parent;
    }
    element->LayoutRequested.Raise(element, EventArgs());
}

} // namespace Forms
