/*
 * Keeps the one current application in a file-level pointer: the constructor claims it and the
 * destructor gives it up. The Send methods tell the hook observer first, then run the virtual
 * hook, so a test sees the name even if the hook throws. The name picks the properties' folder, so
 * it must be set before their first use.
 */
#include "forms/Application.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "forms/Forms.h"

#include <cerrno>

namespace Forms {

constinit const Property<Application, Platform::Ptr<Page>> Application::MainPageProperty{"MainPage", {}};

const PropertyList& Application::PropertyDescriptors()
{
    static const PropertyList list = WithProperties(Element::PropertyDescriptors(), {&MainPageProperty});
    return list;
}

namespace {
Application* current = nullptr;

std::function<void(std::string_view)>& hookObserver()
{
    static std::function<void(std::string_view)> observer;
    return observer;
}

void notifyHook(std::string_view hook)
{
    if (auto& observer = hookObserver()) {
        observer(hook);
    }
}
} // namespace

Application::Application() : name_(program_invocation_short_name)
{
    if (!IsInitialized()) {
        throw Platform::InvalidOperationError("an Application was created before Forms::Init");
    }
    if (current != nullptr) {
        throw Platform::InvalidOperationError("an Application was created while another one is current");
    }
    current = this;
}

Application::~Application()
{
    if (current == this) {
        current = nullptr;
    }
}

Platform::Ptr<Application> Application::Current()
{
    return current;
}

void Application::SetMainPage(std::unique_ptr<Page> page)
{
    if (!page) {
        throw Platform::MissingArgumentError("Application::SetMainPage: the page is null");
    }
    // The previous page is destroyed here, before the new one is adopted; handlers of the change
    // already find the new page in MainPage().
    mainPage_ = std::move(page);
    Adopt(*mainPage_);
    OnPropertyChanged(MainPageProperty);
}

void Application::SetHookObserver(std::function<void(std::string_view)> observer)
{
    hookObserver() = std::move(observer);
}

void Application::SendStart()
{
    notifyHook("OnStart");
    OnStart();
}

void Application::SendSleep()
{
    notifyHook("OnSleep");
    OnSleep();
    // Properties that were never used are not created here, so going to sleep then touches no
    // file. Changes made in OnSleep are part of this save.
    if (properties_) {
        properties_->SaveIfChanged();
    }
}

void Application::SendResume()
{
    notifyHook("OnResume");
    OnResume();
}

ApplicationProperties& Application::Properties()
{
    if (!properties_) {
        properties_.emplace(ApplicationProperties::DefaultFolder(name_) / "properties");
    }
    return *properties_;
}

void Application::SetName(std::string name)
{
    // The file's path was built from the old name, so a later change would have no effect on it.
    if (properties_) {
        throw Platform::InvalidOperationError("Application::SetName: the properties are already in use");
    }
    name_ = std::move(name);
}

} // namespace Forms
