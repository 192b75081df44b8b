#pragma once

#include "forms/Entry.h"
#include "forms/renderers/ViewRenderer.h"
#include "uikit/UITextField.h"

namespace Forms {

// What the user types (each editing change) becomes the entry's Text.
class EntryRenderer : public ViewRenderer
{
public:
    explicit EntryRenderer(Entry& entry);

private:
    Entry& entry_;
    UIKit::UITextField& native_;
};

} // namespace Forms
