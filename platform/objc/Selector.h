#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ObjC {

// A method name, interned: two selectors of the same name share one string, so comparing and
// hashing them is comparing and hashing a pointer.
class Selector
{
public:
    // Raises MissingArgumentError for an empty name.
    Selector(std::string_view name);
    Selector(const char* name) : Selector(std::string_view(name)) {}
    Selector(const std::string& name) : Selector(std::string_view(name)) {}

    const std::string& name() const { return *name_; }
    std::size_t hash() const { return std::hash<const std::string*>{}(name_); }

    friend bool operator==(Selector a, Selector b) { return a.name_ == b.name_; }

private:
    const std::string* name_;
};

} // namespace ObjC

template <> struct std::hash<ObjC::Selector>
{
    std::size_t operator()(ObjC::Selector selector) const noexcept { return selector.hash(); }
};
