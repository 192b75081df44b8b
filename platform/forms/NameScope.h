#pragma once

#include "core/Ptr.h"

#include <map>
#include <string>
#include <string_view>

namespace Forms {

class Element;

// The names that a markup document gave to elements of one tree. It refers to the elements; the
// tree owns them.
class NameScope
{
public:
    // A name that is already taken raises the invalid-operation error naming it.
    void Register(std::string name, Element& element);
    Platform::Ptr<Element> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return names_.find(name) != names_.end(); }

private:
    std::map<std::string, Element*, std::less<>> names_;
};

} // namespace Forms
