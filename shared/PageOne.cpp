/*
 * Builds the page from its markup and binds the named elements to fields; the slider's handler
 * then writes its value into the label, and the button's handler shows an alert with the button's
 * caption.
 */
#include "PageOne.h"

// The page's markup, compiled with it: its text and its handlers by name.
#include "PageOne.xaml.h"

#include "core/NumberFormatter.h"
#include "forms/Button.h"
#include "forms/FindByName.h"
#include "forms/LoadFromXaml.h"

#include <string>

namespace Tavrel {

namespace {

constexpr const char* firstEntryName = "firstEntry";
constexpr const char* secondEntryName = "secondEntry";
constexpr const char* thirdEntryName = "thirdEntry";
constexpr const char* readoutLabelName = "readoutLabel";

// Two decimals are kept even when they are zero, so 0.5 reads 0.50.
constexpr const char* readoutPattern = "#,##0.00";

constexpr const char* alertTitle = "Alert";
constexpr const char* alertPrefix = "You tapped ";
constexpr const char* alertSuffix = ".";
constexpr const char* alertCancel = "OK";

} // namespace

PageOne::PageOne()
{
    InitializeComponent();
}

void PageOne::InitializeComponent()
{
    // Must come before the lookups: until the markup is loaded there are no elements to find.
    Forms::LoadFromXaml(this, typeid(PageOne));
    firstEntry = Forms::FindByName<Forms::Entry>(this, firstEntryName);
    secondEntry = Forms::FindByName<Forms::Entry>(this, secondEntryName);
    thirdEntry = Forms::FindByName<Forms::Entry>(this, thirdEntryName);
    readoutLabel = Forms::FindByName<Forms::Label>(this, readoutLabelName);
}

void PageOne::OnSliderValueChanged(Platform::Ptr<Platform::Object>, const Forms::ValueChangedEventArgs& e)
{
    auto label = readoutLabel;
    double value = e.NewValue();
    std::string text = Platform::NumberFormatter::format(value, readoutPattern);
    label->SetText(text);
}

Platform::AsyncVoid PageOne::OnButtonClicked(Platform::Ptr<Platform::Object> sender, const Forms::EventArgs&)
{
    auto button = Platform::cast<Forms::Button>(sender);
    // A button without text counts as an empty caption, giving "You tapped .".
    std::string caption = button->Text().value_or("");
    // The handler is suspended here until the alert is dismissed.
    co_await DisplayAlert(alertTitle, alertPrefix + caption + alertSuffix, alertCancel);
}

} // namespace Tavrel
