#pragma once

#include "forms/Label.h"
#include "forms/renderers/ViewRenderer.h"
#include "uikit/UILabel.h"

namespace Forms {

class LabelRenderer : public ViewRenderer
{
public:
    explicit LabelRenderer(Label& label);

protected:
    void Update(std::string_view property) override;

private:
    Label& label_;
    UIKit::UILabel& native_;
};

} // namespace Forms
