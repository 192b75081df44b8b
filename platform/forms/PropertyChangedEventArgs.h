#pragma once

#include "forms/EventArgs.h"
#include "forms/PropertyDescriptor.h"

#include <string_view>

namespace Forms {

// Which property of the sender changed; renderers use it to bring their native view in step.
class PropertyChangedEventArgs : public EventArgs
{
public:
    explicit PropertyChangedEventArgs(const PropertyDescriptor& property) : property_(&property) {}

    const PropertyDescriptor& Property() const { return *property_; }
    std::string_view PropertyName() const { return property_->Name(); }

private:
    const PropertyDescriptor* property_;
};

} // namespace Forms
