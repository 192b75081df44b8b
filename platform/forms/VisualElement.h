#pragma once

#include "device/Geometry.h"
#include "forms/Element.h"

#include <functional>

namespace Forms {

// An element that takes space on screen: it says how big it would like to be, and its parent
// gives it bounds.
class VisualElement : public Element
{
public:
    using SizeRequestHook = std::function<Device::Size(Device::Size available)>;

    // Set by the parent's layout.
    static const Property<VisualElement, Device::Rect> BoundsProperty;
    static const Property<VisualElement, bool> IsVisibleProperty;
    static const PropertyList& PropertyDescriptors();

    Device::Rect Bounds() const { return bounds_; }
    bool IsVisible() const { return visible_; }
    void SetIsVisible(bool visible);

    // The size wanted within `available` (a side may be infinite): the renderer's hook when it
    // set one (from the native view's size that fits), else the default request.
    virtual Device::Size Measure(Device::Size available) const;
    void SetSizeRequestHook(SizeRequestHook hook);
    void SetDefaultSizeRequest(Device::Size size);

    // Places the element and, below it, its children.
    void Layout(Device::Rect bounds);
    bool NeedsLayout() const { return needsLayout_; }
    // The wanted size may have changed: the layouts up to the root will arrange again, unless
    // each of them keeps this element, and so everything, where it is (a label whose text changed
    // but whose size did not).
    void InvalidateMeasure();

    // Raised on the root of a tree when something in it needs layout again.
    Event<EventArgs> LayoutRequested;

protected:
    virtual void LayoutChildren(Device::Rect bounds) { (void)bounds; }
    // Whether the element lays out children of its own, which a change of its properties may
    // move even where its own size stays.
    virtual bool ArrangesChildren() const { return false; }
    // Whether the last layout of this element placed `child` where a layout now would, with the
    // size the child wants now. No, unless the element can tell.
    virtual bool KeepsPlaceOf(const VisualElement& child) const
    {
        (void)child;
        return false;
    }
    // Adopt for a child that this element lays out.
    void AdoptChild(VisualElement& child)
    {
        Adopt(child);
        child.layoutParent_ = this;
    }
    // SetProperty for a property that changes the element's size: the layout is asked for again.
    template <class Owner, class T>
    void SetMeasuredProperty(T& field, T value, const Property<Owner, T>& property)
    {
        if (SetProperty(field, std::move(value), property)) {
            InvalidateMeasure();
        }
    }

private:
    bool StaysInPlace() const;

    // The parent that lays this element out, kept as such so that the walks up need no cast.
    VisualElement* layoutParent_ = nullptr;
    Device::Rect bounds_ = BoundsProperty.Default();
    bool visible_ = IsVisibleProperty.Default();
    bool needsLayout_ = true;
    SizeRequestHook sizeRequestHook_;
    Device::Size defaultSizeRequest_{40, 40};
};

} // namespace Forms
