#include "forms/renderers/SliderRenderer.h"

namespace Forms {

SliderRenderer::SliderRenderer(Slider& slider)
    : ViewRenderer(slider, std::make_unique<UIKit::UISlider>()), slider_(slider),
      native_(static_cast<UIKit::UISlider&>(NativeView()))
{
    native_.addAction(UIKit::UIControlEvent::ValueChanged,
                      [this](UIKit::UIControl&) { slider_.SetValue(native_.value()); });
    Follow({&Slider::MinimumProperty, &Slider::MaximumProperty, &Slider::ValueProperty}, [this] {
        // The element's range is ordered, so setting the minimum first never lowers it again.
        native_.setMinimumValue(slider_.Minimum());
        native_.setMaximumValue(slider_.Maximum());
        native_.setValue(slider_.Value());
    });
}

} // namespace Forms
