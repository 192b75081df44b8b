#pragma once

namespace Forms {

// Arguments of an event that carries nothing but its sender. Polymorphic, so that a handler bound
// by name can be given the arguments through this base and have their class checked.
class EventArgs
{
public:
    virtual ~EventArgs() = default;
};

} // namespace Forms
