#pragma once

#include "core/AsyncVoid.h"
#include "forms/ContentPage.h"
#include "forms/Entry.h"
#include "forms/Label.h"
#include "forms/TextChangedEventArgs.h"
#include "forms/ValueChangedEventArgs.h"

#include <optional>
#include <vector>

namespace FormsTests {

// A page built from its own markup, compiled by xamlc, as an app's page is.
class GoodPage : public Forms::ContentPage
{
public:
    GoodPage();

    void OnSliderValueChanged(Platform::Ptr<Platform::Object> sender, const Forms::ValueChangedEventArgs& e);
    // Asynchronous, as a handler that awaits a task is.
    Platform::AsyncVoid OnButtonClicked(Platform::Ptr<Platform::Object> sender, const Forms::EventArgs& e);
    void OnNameChanged(Platform::Ptr<Platform::Object> sender, const Forms::EventArgs& e);

    Platform::Ptr<Forms::Entry> nameEntry;
    Platform::Ptr<Forms::Label> readout;

    std::vector<Platform::Ptr<Platform::Object>> senders;
    std::optional<double> lastOldValue;
    std::optional<double> lastNewValue;
    int clicks = 0;
    int nameChanges = 0;
};

} // namespace FormsTests
