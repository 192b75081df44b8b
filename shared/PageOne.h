#pragma once

#include "core/AsyncVoid.h"
#include "core/Object.h"
#include "core/Ptr.h"
#include "forms/ContentPage.h"
#include "forms/Entry.h"
#include "forms/EventArgs.h"
#include "forms/Label.h"
#include "forms/ValueChangedEventArgs.h"

namespace Tavrel {

class PageOne : public Forms::ContentPage
{
public:
    PageOne();

    // Attached by the page's markup.
    void OnSliderValueChanged(Platform::Ptr<Platform::Object> sender, const Forms::ValueChangedEventArgs& e);
    Platform::AsyncVoid OnButtonClicked(Platform::Ptr<Platform::Object> sender, const Forms::EventArgs& e);

    // Bound by InitializeComponent to the elements that the markup names.
    Platform::Ptr<Forms::Entry> firstEntry;
    Platform::Ptr<Forms::Entry> secondEntry;
    Platform::Ptr<Forms::Entry> thirdEntry;
    Platform::Ptr<Forms::Label> readoutLabel;

private:
    void InitializeComponent();
};

} // namespace Tavrel
