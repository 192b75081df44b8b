#pragma once

#include "forms/Element.h"
#include "forms/MarkupDocument.h"

#include <cstddef>
#include <string_view>

namespace Forms {

// Builds a markup document into a page: its elements, their names in the page's scope, their
// attribute values and the page's handlers attached to their events. Any fault is a
// Platform::MarkupError whose message starts "FILE:LINE:COLUMN: "; the page then gets no element
// and no name (attributes of the root element may already be set on it).
class XamlLoader
{
public:
    static constexpr std::string_view ElementsNamespace = "urn:tavrelios:forms";
    static constexpr std::string_view MarkupNamespace = "urn:tavrelios:markup";
    // pugixml has no limits of its own; these keep a hostile document from costing much.
    static constexpr std::size_t MaxInputSize = 1024 * 1024;
    static constexpr int MaxDepth = 64;
    static constexpr std::size_t MaxElements = 10000;

    static void Load(Element& page, const MarkupDocument& document);
};

} // namespace Forms
