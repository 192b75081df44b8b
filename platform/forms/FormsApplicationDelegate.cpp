/*
 * Turns the platform's delegate messages into the lifecycle of one application object. An
 * application has to be loaded before launching finishes; that step then builds the window around
 * its main page and starts it. Later messages reach the application as sleep, on resigning
 * activation, and as resume, on entering the foreground. The remaining handlers do nothing unless
 * a subclass overrides them.
 */
#include "forms/FormsApplicationDelegate.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "forms/renderers/PageRenderer.h"
#include "objc/ClassBuilder.h"
#include "uikit/UIScreen.h"

namespace Forms {

// Registers the class on the first call and returns the same one afterwards. The message handlers
// are virtual, so a call through these pointers reaches a subclass's override.
const ObjC::Class& FormsApplicationDelegate::platformClass()
{
    static const ObjC::Class& registered =
        ObjC::ClassBuilder("FormsApplicationDelegate", &Foundation::NSObject::platformClass())
            .method("init", ObjC::initPeer<FormsApplicationDelegate>)
            .method("application:willFinishLaunchingWithOptions:",
                    &FormsApplicationDelegate::WillFinishLaunching)
            .method("application:didFinishLaunchingWithOptions:",
                    &FormsApplicationDelegate::FinishedLaunching)
            .method("applicationDidBecomeActive:", &FormsApplicationDelegate::OnActivated)
            .method("applicationWillResignActive:", &FormsApplicationDelegate::OnResignActivation)
            .method("applicationDidEnterBackground:", &FormsApplicationDelegate::DidEnterBackground)
            .method("applicationWillEnterForeground:", &FormsApplicationDelegate::WillEnterForeground)
            .method("applicationWillTerminate:", &FormsApplicationDelegate::WillTerminate)
            .registerClass();
    return registered;
}

// Balances the retain made in FinishedLaunching. The members then go in reverse order of
// declaration, the window before the application whose page it shows.
FormsApplicationDelegate::~FormsApplicationDelegate()
{
    if (launchOptions_ != ObjC::nil) {
        launchOptions_->release();
    }
}

bool FormsApplicationDelegate::WillFinishLaunching(UIKit::UIApplication*, Foundation::NSDictionary*)
{
    return true;
}

bool FormsApplicationDelegate::FinishedLaunching(UIKit::UIApplication*, Foundation::NSDictionary* options)
{
    // Checked before anything is changed, so a failed launch leaves the options and the window as
    // they were.
    if (!application_) {
        throw Platform::InvalidOperationError("FormsApplicationDelegate::FinishedLaunching: no application "
                                              "was loaded; call LoadApplication first");
    }
    ObjC::id given = options != nullptr ? options->handle() : ObjC::nil;
    // The new options are retained before the old ones are released: if both are the same object,
    // releasing first could destroy it.
    if (given != ObjC::nil) {
        given->retain();
    }
    if (launchOptions_ != ObjC::nil) {
        launchOptions_->release();
    }
    launchOptions_ = given;
    window_ = std::make_unique<UIKit::UIWindow>(UIKit::UIScreen::mainScreen().bounds());
    window_->setRootViewController(std::make_unique<PageRenderer>(*application_->MainPage()));
    window_->makeKeyAndVisible();
    // Sent last, so the window exists and has been made visible when the application starts.
    application_->SendStart();
    return true;
}

Foundation::NSDictionary* FormsApplicationDelegate::LaunchOptions() const
{
    return launchOptions_ != ObjC::nil ? static_cast<Foundation::NSDictionary*>(launchOptions_->peer())
                                       : nullptr;
}

void FormsApplicationDelegate::OnActivated(UIKit::UIApplication*) {}

void FormsApplicationDelegate::OnResignActivation(UIKit::UIApplication*)
{
    if (application_) {
        application_->SendSleep();
    }
}

void FormsApplicationDelegate::DidEnterBackground(UIKit::UIApplication*) {}

void FormsApplicationDelegate::WillEnterForeground(UIKit::UIApplication*)
{
    if (application_) {
        application_->SendResume();
    }
}

void FormsApplicationDelegate::WillTerminate(UIKit::UIApplication*) {}

void FormsApplicationDelegate::LoadApplication(std::unique_ptr<Application> application)
{
    if (!application) {
        throw Platform::MissingArgumentError(
            "FormsApplicationDelegate::LoadApplication: application is null");
    }
    application_ = std::move(application);
}

} // namespace Forms
