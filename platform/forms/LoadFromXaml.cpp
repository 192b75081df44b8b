/*
 * Looks up the markup registered for a type and has the loader build it into an existing view.
 */
#include "forms/LoadFromXaml.h"

#include "core/MarkupError.h"
#include "core/TypeName.h"
#include "forms/MarkupRegistry.h"
#include "forms/XamlLoader.h"

namespace Forms {

Element& LoadFromXaml(Platform::Ptr<Element> view, const std::type_info& type)
{
    // Dereferencing first makes a missing view fail before the registry is searched.
    Element& target = *view;
    const MarkupDocument* document = MarkupRegistry::Find(type);
    if (document == nullptr) {
        throw Platform::MarkupError("no markup belongs to " + Platform::typeName(type));
    }
    XamlLoader::Load(target, *document);
    return target;
}

} // namespace Forms
