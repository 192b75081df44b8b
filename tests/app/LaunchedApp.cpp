#include "LaunchedApp.h"

#include "AppDelegate.h"

#include "core/RunLoop.h"
#include "objc/Instance.h"
#include "objc/Runtime.h"

LaunchedApp::LaunchedApp()
{
    registerClasses();
    Forms::Application::SetHookObserver([this](std::string_view hook) { hooks_.emplace_back(hook); });
    application_ = UIKit::UIApplication::launch(nullptr, "AppDelegate", ObjC::nil);
}

LaunchedApp::~LaunchedApp()
{
    if (application_->state() != UIKit::UIApplication::State::NotRunning) {
        application_->handle(Device::LifecycleRequest::Terminate);
    }
    settle();
    // A terminated application stays the shared one until the next launch; releasing it here ends
    // the app (its delegate, its Forms::Application), so that a later test may make its own.
    application_->handle()->release();
    Forms::Application::SetHookObserver(nullptr);
}

Tavrel::App& LaunchedApp::app() const
{
    return dynamic_cast<Tavrel::App&>(*Forms::Application::Current());
}

Tavrel::PageOne& LaunchedApp::page() const
{
    return dynamic_cast<Tavrel::PageOne&>(*app().MainPage());
}

UIKit::UIWindow& LaunchedApp::window() const
{
    return *UIKit::UIWindow::keyWindow();
}

void LaunchedApp::settle()
{
    Platform::RunLoop::main().runUntilIdle();
}

void LaunchedApp::registerClasses()
{
    if (ObjC::Runtime::lookUpClass("AppDelegate") == nullptr) {
        Tavrel::iOS::AppDelegate::Register();
    }
}
