// Loads the input as the markup of a small page, through the registry as a compiled page is
// loaded, with handlers of fitting and of unfitting signatures. A load that fails must fail with
// a MarkupError; one that succeeds gets its events raised, so that every handler the loader bound
// is really called, and is laid out on the screen. Anything else is a finding.
#include "core/AsyncVoid.h"
#include "core/MarkupError.h"
#include "forms/Button.h"
#include "forms/ContentPage.h"
#include "forms/Entry.h"
#include "forms/LoadFromXaml.h"
#include "forms/MarkupRegistry.h"
#include "forms/Slider.h"
#include "forms/StackLayout.h"
#include "forms/TextChangedEventArgs.h"
#include "forms/ValueChangedEventArgs.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

class FuzzPage : public Forms::ContentPage
{
public:
    // The app's page handlers, so that its markup binds here too.
    void OnSliderValueChanged(Platform::Ptr<Platform::Object>, const Forms::ValueChangedEventArgs&) {}
    Platform::AsyncVoid OnButtonClicked(Platform::Ptr<Platform::Object>, const Forms::EventArgs&)
    {
        co_return;
    }
    void OnTextChanged(Platform::Ptr<Platform::Object>, const Forms::TextChangedEventArgs&) {}
    void OnEvent(Platform::Ptr<Platform::Object>, const Forms::EventArgs&) {}
    // Signatures the loader must refuse.
    void OnOneArgument(Platform::Ptr<Platform::Object>) {}
    void OnMutableArguments(Platform::Ptr<Platform::Object>, Forms::EventArgs&) {}
    void OnRawSender(Platform::Object*, const Forms::EventArgs&) {}
};

const Forms::MarkupDocument& pageDocument()
{
    static const auto document = Forms::MarkupDocument::For<FuzzPage>(
        "fuzz.xaml", "",
        {Forms::MarkupHandler::Of("OnSliderValueChanged", &FuzzPage::OnSliderValueChanged),
         Forms::MarkupHandler::Of("OnButtonClicked", &FuzzPage::OnButtonClicked),
         Forms::MarkupHandler::Of("OnTextChanged", &FuzzPage::OnTextChanged),
         Forms::MarkupHandler::Of("OnEvent", &FuzzPage::OnEvent),
         Forms::MarkupHandler::Of("OnOneArgument", &FuzzPage::OnOneArgument),
         Forms::MarkupHandler::Of("OnMutableArguments", &FuzzPage::OnMutableArguments),
         Forms::MarkupHandler::Of("OnRawSender", &FuzzPage::OnRawSender)});
    return document;
}

// Raises each element's events, depth first, without recursion.
void raiseEvents(FuzzPage& page)
{
    std::vector<Forms::VisualElement*> pending;
    if (auto content = page.Content()) {
        pending.push_back(&*content);
    }
    while (!pending.empty()) {
        Forms::VisualElement* element = pending.back();
        pending.pop_back();
        if (auto* stack = dynamic_cast<Forms::StackLayout*>(element)) {
            for (const auto& child : stack->Children()) {
                pending.push_back(child.get());
            }
        } else if (auto* button = dynamic_cast<Forms::Button*>(element)) {
            button->SendClicked();
        } else if (auto* slider = dynamic_cast<Forms::Slider*>(element)) {
            slider->SetValue(slider->Maximum());
            slider->SetValue(slider->Minimum());
        } else if (auto* entry = dynamic_cast<Forms::Entry*>(element)) {
            entry->SetText(entry->Text().value_or("") + "x");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Forms::MarkupRegistry::Register(typeid(FuzzPage), pageDocument().WithText("fuzz.xaml", text));
    FuzzPage page;
    try {
        Forms::LoadFromXaml(&page, typeid(FuzzPage));
    } catch (const Platform::MarkupError&) {
        return 0;
    }
    raiseEvents(page);
    page.Layout({{0, 0}, {375, 667}});
    return 0;
}
