/*
 * Loads the page's markup, binds two named elements to fields, and records in the handlers what
 * the events deliver, for the tests to read.
 */
#include "GoodPage.h"

#include "forms/FindByName.h"
#include "forms/LoadFromXaml.h"

#include "GoodPage.xaml.h"

namespace FormsTests {

GoodPage::GoodPage()
{
    Forms::LoadFromXaml(this, typeid(GoodPage));
    // The lookups come after the load, which builds the elements and registers their names.
    nameEntry = Forms::FindByName<Forms::Entry>(this, "nameEntry");
    readout = Forms::FindByName<Forms::Label>(this, "readout");
}

void GoodPage::OnSliderValueChanged(Platform::Ptr<Platform::Object> sender,
                                    const Forms::ValueChangedEventArgs& e)
{
    senders.push_back(sender);
    lastOldValue = e.OldValue();
    lastNewValue = e.NewValue();
}

Platform::AsyncVoid GoodPage::OnButtonClicked(Platform::Ptr<Platform::Object> sender, const Forms::EventArgs&)
{
    senders.push_back(sender);
    ++clicks;
    // Makes this a coroutine although it awaits nothing.
    co_return;
}

void GoodPage::OnNameChanged(Platform::Ptr<Platform::Object> sender, const Forms::EventArgs&)
{
    senders.push_back(sender);
    ++nameChanges;
}

} // namespace FormsTests
