#pragma once

#include "forms/EventArgs.h"

#include <string_view>

namespace Forms {

// Which property of the sender changed; renderers use it to bring their native view in step.
class PropertyChangedEventArgs : public EventArgs
{
public:
    explicit PropertyChangedEventArgs(std::string_view propertyName) : propertyName_(propertyName) {}

    std::string_view PropertyName() const { return propertyName_; }

private:
    std::string_view propertyName_;
};

} // namespace Forms
