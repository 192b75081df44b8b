#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

// The full, readable C++ name of a type ("Platform::MarkupError").
std::string typeName(const std::type_info& type);

template <class T> std::string typeName()
{
    return typeName(typeid(T));
}

} // namespace Platform
