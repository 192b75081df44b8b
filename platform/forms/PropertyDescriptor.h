#pragma once

#include <string_view>
#include <vector>

namespace Forms {

class Element;
class MarkupAttributes;

// The one object that stands for a property of an element class: change notifications carry it,
// renderers compare it, and markup sets the property through it. Properties are told apart by
// identity, never by name (two classes may each have a "Text").
class PropertyDescriptor
{
public:
    PropertyDescriptor(const PropertyDescriptor&) = delete;
    PropertyDescriptor& operator=(const PropertyDescriptor&) = delete;

    std::string_view Name() const { return name_; }
    bool operator==(const PropertyDescriptor& other) const { return this == &other; }

    // Whether markup may give the property as an attribute.
    virtual bool IsAttribute() const = 0;
    // Whether its markup value is set with other attributes of the element at hand (a slider's
    // bounds, which markup may give in either order); such properties are set before the others.
    virtual bool IsSetWithOthers() const = 0;
    // Raises the invalid-operation error, saying why, when the text is not a value of the property.
    virtual void CheckText(std::string_view text) const = 0;
    // Sets the property of `element` (of the property's class) from an attribute's text.
    virtual void SetFromText(Element& element, std::string_view text,
                             const MarkupAttributes& given) const = 0;

protected:
    constexpr explicit PropertyDescriptor(std::string_view name) : name_(name) {}
    ~PropertyDescriptor() = default;

private:
    std::string_view name_;
};

// The properties of an element class, its bases' first.
using PropertyList = std::vector<const PropertyDescriptor*>;

} // namespace Forms
