#pragma once

#include "core/Object.h"
#include "core/Ptr.h"
#include "forms/Event.h"
#include "forms/NameScope.h"
#include "forms/Property.h"
#include "forms/PropertyChangedEventArgs.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace Forms {

// A node of the kit's element tree: it knows its parent (which owns it), may hold the name scope
// of the tree below it, and says when one of its properties changed.
class Element : public Platform::Object
{
public:
    Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Platform::Ptr<Element> Parent() const { return parent_; }

    // The scope of this element or of its nearest ancestor that has one; missing when none has.
    Platform::Ptr<NameScope> FindNameScope() const;
    // The scope held by this element itself, created on first use.
    NameScope& OwnNameScope();

    // The properties of this class and its bases; each element class with properties of its own
    // hides this with its list.
    static const PropertyList& PropertyDescriptors();

    // Raised after a property changed value, with the property.
    Event<PropertyChangedEventArgs> PropertyChanged;
    // Raised on every assignment to a text property, also one that leaves the value as it was.
    Event<PropertyChangedEventArgs> PropertyAssigned;

protected:
    // Called by the owner when it adopts or releases this element.
    void SetParent(Platform::Ptr<Element> parent);
    void OnPropertyChanged(const PropertyDescriptor& property);
    void OnPropertyAssigned(const PropertyDescriptor& property);
    // Stores a new value in the field that holds the property and says that the property changed;
    // a value equal to the old one changes nothing and says nothing. Whether it changed.
    template <class Owner, class T> bool SetProperty(T& field, T value, const Property<Owner, T>& property)
    {
        if (field == value) {
            return false;
        }
        field = std::move(value);
        OnPropertyChanged(property);
        return true;
    }
    // The properties of a class: its base's, then its own.
    static PropertyList WithProperties(const PropertyList& base,
                                       std::initializer_list<const PropertyDescriptor*> own)
    {
        PropertyList list = base;
        list.insert(list.end(), own);
        return list;
    }
    // Makes `child` this element's child; the caller stores the ownership.
    void Adopt(Element& child) { child.SetParent(this); }

private:
    Element* parent_ = nullptr;
    std::unique_ptr<NameScope> nameScope_;
};

} // namespace Forms
