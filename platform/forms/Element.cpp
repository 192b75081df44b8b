/*
 * Links elements to their parents, finds name scopes along those links and raises the property
 * events.
 */
#include "forms/Element.h"

namespace Forms {

Platform::Ptr<NameScope> Element::FindNameScope() const
{
    // Starts at the element itself, so its own scope hides those of its ancestors.
    for (const Element* element = this; element != nullptr; element = element->parent_) {
        if (element->nameScope_) {
            return element->nameScope_.get();
        }
    }
    return nullptr;
}

NameScope& Element::OwnNameScope()
{
    if (!nameScope_) {
        nameScope_ = std::make_unique<NameScope>();
    }
    return *nameScope_;
}

void Element::SetParent(Platform::Ptr<Element> parent)
{
    // A plain pointer without ownership: the parent must outlive the link or clear it.
    parent_ = parent.get();
}

const PropertyList& Element::PropertyDescriptors()
{
    static const PropertyList none;
    return none;
}

void Element::OnPropertyAssigned(const PropertyDescriptor& property)
{
    PropertyAssigned.Raise(this, PropertyChangedEventArgs(property));
}

void Element::OnPropertyChanged(const PropertyDescriptor& property)
{
    PropertyChanged.Raise(this, PropertyChangedEventArgs(property));
}

} // namespace Forms
