/*
 * Copies a label's text to the native label and its accessibility label, at construction and after
 * each change; a missing text becomes an empty string.
 */
#include "forms/renderers/LabelRenderer.h"

namespace Forms {

LabelRenderer::LabelRenderer(Label& label)
    : ViewRenderer(label, std::make_unique<UIKit::UILabel>()), label_(label),
      native_(static_cast<UIKit::UILabel&>(NativeView()))
{
    Follow({&Label::TextProperty}, [this] {
        native_.setText(label_.Text().value_or(""));
        native_.setAccessibilityLabel(label_.Text().value_or(""));
    });
}

} // namespace Forms
