#pragma once

namespace Platform {

// Root of the platform's object classes: what an event's sender is, and what a checked
// conversion tests the class of.
class Object
{
public:
    virtual ~Object() = default;

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

} // namespace Platform
