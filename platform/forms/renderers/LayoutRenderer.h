#pragma once

#include "forms/StackLayout.h"
#include "forms/renderers/ViewRenderer.h"

namespace Forms {

// A plain native view that holds the native views of the layout's children.
class LayoutRenderer : public ViewRenderer
{
public:
    explicit LayoutRenderer(StackLayout& layout);

    std::vector<VisualElement*> Children() const override;

private:
    StackLayout& layout_;
};

} // namespace Forms
