#pragma once

#include "core/Object.h"
#include "core/Ptr.h"
#include "forms/Event.h"
#include "forms/NameScope.h"
#include "forms/PropertyChangedEventArgs.h"

#include <memory>
#include <string_view>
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

    // Raised after a property changed value, with the property's name.
    Event<PropertyChangedEventArgs> PropertyChanged;
    // Raised on every assignment to a text property, also one that leaves the value as it was.
    Event<PropertyChangedEventArgs> PropertyAssigned;

protected:
    // Called by the owner when it adopts or releases this element.
    void SetParent(Platform::Ptr<Element> parent);
    void OnPropertyChanged(std::string_view propertyName);
    void OnPropertyAssigned(std::string_view propertyName);
    // Stores a new value and says that the property changed; a value equal to the old one changes
    // nothing and says nothing. Whether it changed.
    template <class T> bool SetProperty(T& field, T value, std::string_view propertyName)
    {
        if (field == value) {
            return false;
        }
        field = std::move(value);
        OnPropertyChanged(propertyName);
        return true;
    }
    // Makes `child` this element's child; the caller stores the ownership.
    void Adopt(Element& child) { child.SetParent(this); }

private:
    Element* parent_ = nullptr;
    std::unique_ptr<NameScope> nameScope_;
};

} // namespace Forms
