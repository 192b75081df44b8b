#pragma once

#include "forms/ElementKind.h"

#include <string_view>

namespace Forms {

// The element kinds that markup may name, by their element name.
class MarkupSchema
{
public:
    static const ElementKind* Find(std::string_view name);
};

} // namespace Forms
