#include "forms/Element.h"

namespace Forms {

Platform::Ptr<NameScope> Element::FindNameScope() const
{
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
    parent_ = parent.get();
}

void Element::OnPropertyAssigned(std::string_view propertyName)
{
    PropertyAssigned.Raise(this, PropertyChangedEventArgs(propertyName));
}

void Element::OnPropertyChanged(std::string_view propertyName)
{
    PropertyChanged.Raise(this, PropertyChangedEventArgs(propertyName));
}

} // namespace Forms
