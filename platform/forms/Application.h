#pragma once

#include <functional>
#include <string_view>

#include "core/Ptr.h"
#include "forms/ApplicationProperties.h"
#include "forms/Element.h"
#include "forms/Page.h"

#include <memory>
#include <optional>
#include <string>

namespace Forms {

// The running application: at most one is current at a time. It owns its main page and is told
// of the platform's lifecycle through its hooks.
class Application : public Element
{
public:
    // Refuses (invalid-operation error) before Forms::Init and while another one is current.
    Application();
    ~Application() override;

    static Platform::Ptr<Application> Current();

    static const Property<Application, Platform::Ptr<Page>> MainPageProperty;
    static const PropertyList& PropertyDescriptors();

    Platform::Ptr<Page> MainPage() const { return mainPage_.get(); }
    // Null: the missing-argument error. The page becomes this application's child.
    void SetMainPage(std::unique_ptr<Page> page);

    // Called by the platform's application delegate.
    void SendStart();
    // Calls OnSleep, then saves the properties if they changed since they were last saved.
    void SendSleep();
    void SendResume();

    // Read from the application's folder when first used.
    ApplicationProperties& Properties();
    // The folder's name: the program's name unless set (before the properties are first used).
    const std::string& Name() const { return name_; }
    void SetName(std::string name);

    // Told the name of each lifecycle hook just before the kit calls it ("OnStart", "OnSleep",
    // "OnResume"); for tests that watch an application whose hooks show nothing. Empty: nobody.
    static void SetHookObserver(std::function<void(std::string_view hook)> observer);

protected:
    virtual void OnResume() {}
    virtual void OnSleep() {}
    virtual void OnStart() {}

private:
    std::unique_ptr<Page> mainPage_;
    std::optional<ApplicationProperties> properties_;
    std::string name_;
};

} // namespace Forms
