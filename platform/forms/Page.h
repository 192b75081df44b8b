#pragma once

#include "forms/Thickness.h"
#include "forms/VisualElement.h"

namespace Forms {

// One screen of an application.
class Page : public VisualElement
{
public:
    Thickness Padding() const { return padding_; }
    void SetPadding(Thickness padding);

private:
    Thickness padding_;
};

} // namespace Forms
