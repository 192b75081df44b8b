/*
 * Shows a label's text in a native label; nothing flows back to the element.
 */
#pragma once

#include "forms/Label.h"
#include "forms/renderers/ViewRenderer.h"
#include "uikit/UILabel.h"

namespace Forms {

class LabelRenderer : public ViewRenderer
{
public:
    explicit LabelRenderer(Label& label);

private:
    Label& label_;
    UIKit::UILabel& native_;
};

} // namespace Forms
