/*
 * Shows a button's text on a native button, where it also serves as the accessibility label, and
 * turns a touch up inside into a SendClicked call on the element.
 */
#include "forms/renderers/ButtonRenderer.h"

namespace Forms {

ButtonRenderer::ButtonRenderer(Button& button)
    : ViewRenderer(button, std::make_unique<UIKit::UIButton>()), button_(button),
      native_(static_cast<UIKit::UIButton&>(NativeView()))
{
    native_.addAction(UIKit::UIControlEvent::TouchUpInside,
                      [&button](UIKit::UIControl&) { button.SendClicked(); });
    Follow({&Button::TextProperty}, [this] {
        native_.setText(button_.Text().value_or(""));
        native_.setAccessibilityLabel(button_.Text().value_or(""));
    });
}

} // namespace Forms
