#pragma once

#include "core/Ptr.h"
#include "forms/Element.h"

#include <typeinfo>

namespace Forms {

// Builds the markup that belongs to `type` into `view` (see XamlLoader) and returns the view.
// No markup belongs to the type: the markup error naming it. A missing view: the null-reference error.
Element& LoadFromXaml(Platform::Ptr<Element> view, const std::type_info& type);

template <class T> T* LoadFromXaml(T* view, const std::type_info& type)
{
    LoadFromXaml(Platform::Ptr<Element>(view), type);
    return view;
}

template <class T> Platform::Ptr<T> LoadFromXaml(Platform::Ptr<T> view, const std::type_info& type)
{
    return LoadFromXaml(view.get(), type);
}

} // namespace Forms
