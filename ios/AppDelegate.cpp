/*
 * Exposes the C++ delegate to the object runtime as a class whose launch method sets up Forms and
 * loads the App.
 */
#include "AppDelegate.h"

#include "App.h"

#include "forms/Forms.h"
#include "objc/ClassBuilder.h"

#include <memory>

namespace Tavrel::iOS {

void AppDelegate::Register()
{
    ObjC::ClassBuilder("AppDelegate", &FormsApplicationDelegate::platformClass())
        .method("init", ObjC::initPeer<AppDelegate>)
        .method("application:didFinishLaunchingWithOptions:", &AppDelegate::FinishedLaunching)
        .registerClass();
}

bool AppDelegate::FinishedLaunching(UIKit::UIApplication* app, Foundation::NSDictionary* options)
{
    // Forms is initialised before App is constructed, and the base method runs last, with the
    // application already loaded.
    Forms::Init();
    LoadApplication(std::make_unique<App>());
    return FormsApplicationDelegate::FinishedLaunching(app, options);
}

} // namespace Tavrel::iOS
