#pragma once

#include "forms/MarkupDocument.h"

#include <typeindex>
#include <typeinfo>

namespace Forms {

// Which markup belongs to which page class. Generated code registers each document from the
// page's own translation unit, so the registration is linked whenever the page is.
class MarkupRegistry
{
public:
    static void Register(const std::type_info& type, MarkupDocument document);
    // Missing when no markup belongs to the type.
    static const MarkupDocument* Find(const std::type_info& type);
    // Afterwards no markup belongs to the type (until it is registered again).
    static void Remove(const std::type_info& type);
};

// A namespace-scope object of this type registers the markup of T while the program starts.
template <class T> struct MarkupRegistration
{
    MarkupRegistration(std::string file, std::string_view text, std::vector<MarkupHandler> handlers)
    {
        MarkupRegistry::Register(typeid(T),
                                 MarkupDocument::For<T>(std::move(file), text, std::move(handlers)));
    }
};

} // namespace Forms
