#include "forms/renderers/EntryRenderer.h"

namespace Forms {

EntryRenderer::EntryRenderer(Entry& entry)
    : ViewRenderer(entry, std::make_unique<UIKit::UITextField>()), entry_(entry),
      native_(static_cast<UIKit::UITextField&>(NativeView()))
{
    native_.addAction(UIKit::UIControlEvent::EditingChanged,
                      [this](UIKit::UIControl&) { entry_.SetText(native_.text()); });
    Follow({&Entry::TextProperty}, [this] {
        // Only a text that differs is set: setting it moves the caret, which must stay while typing.
        if (native_.text() != entry_.Text().value_or("")) {
            native_.setText(entry_.Text().value_or(""));
        }
    });
    // The placeholder names the entry, before and after it holds text (its value is the text).
    Follow({&Entry::PlaceholderProperty}, [this] {
        native_.setPlaceholder(entry_.Placeholder().value_or(""));
        native_.setAccessibilityLabel(entry_.Placeholder().value_or(""));
    });
}

} // namespace Forms
