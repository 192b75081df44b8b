#pragma once

#include "forms/Slider.h"
#include "forms/renderers/ViewRenderer.h"
#include "uikit/UISlider.h"

namespace Forms {

// The native slider's value changes become the element's Value (and so its ValueChanged).
class SliderRenderer : public ViewRenderer
{
public:
    explicit SliderRenderer(Slider& slider);

private:
    Slider& slider_;
    UIKit::UISlider& native_;
};

} // namespace Forms
