#pragma once

#include "forms/Button.h"
#include "forms/renderers/ViewRenderer.h"
#include "uikit/UIButton.h"

namespace Forms {

// A tap on the native button (touch up inside) is the element's Clicked.
class ButtonRenderer : public ViewRenderer
{
public:
    explicit ButtonRenderer(Button& button);

private:
    Button& button_;
    UIKit::UIButton& native_;
};

} // namespace Forms
