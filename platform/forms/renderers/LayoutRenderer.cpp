/*
 * Gives a stack layout a bare native view and lists its children in order, so that PageRenderer
 * can nest their views inside it.
 */
#include "forms/renderers/LayoutRenderer.h"

namespace Forms {

LayoutRenderer::LayoutRenderer(StackLayout& layout)
    : ViewRenderer(layout, std::make_unique<UIKit::UIView>()), layout_(layout)
{
}

std::vector<VisualElement*> LayoutRenderer::Children() const
{
    std::vector<VisualElement*> children;
    for (const auto& child : layout_.Children()) {
        children.push_back(child.get());
    }
    return children;
}

} // namespace Forms
