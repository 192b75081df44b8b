#pragma once

#include "forms/Application.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSObject.h"
#include "objc/Class.h"
#include "uikit/UIApplication.h"
#include "uikit/UIWindow.h"

#include <memory>

namespace Forms {

// The application delegate base of a kit app: it holds the application object, shows its main page
// in a window when launching has finished, and drives its lifecycle hooks from the platform's
// delegate messages.
class FormsApplicationDelegate : public Foundation::NSObject
{
public:
    // The platform class "FormsApplicationDelegate" (superclass "NSObject") with the delegate messages.
    static const ObjC::Class& platformClass();

    FormsApplicationDelegate() = default;
    ~FormsApplicationDelegate() override;

    virtual bool WillFinishLaunching(UIKit::UIApplication* app, Foundation::NSDictionary* options);
    // Creates the window over the main screen, roots it at the main page, makes it key and visible,
    // then starts the application. Raises InvalidOperationError when no application was loaded.
    // Keeps the options (retained) for LaunchOptions().
    virtual bool FinishedLaunching(UIKit::UIApplication* app, Foundation::NSDictionary* options);
    virtual void OnActivated(UIKit::UIApplication* app);
    // Puts the application to sleep; returns only when its properties are saved.
    virtual void OnResignActivation(UIKit::UIApplication* app);
    virtual void DidEnterBackground(UIKit::UIApplication* app);
    virtual void WillEnterForeground(UIKit::UIApplication* app);
    virtual void WillTerminate(UIKit::UIApplication* app);

    // The loaded application, for the kit and its tests.
    Platform::Ptr<Application> LoadedApplication() const { return application_.get(); }
    UIKit::UIWindow* Window() const { return window_.get(); }
    // The options that FinishedLaunching was given, held while the delegate lives: nullptr for an
    // ordinary launch or before it.
    Foundation::NSDictionary* LaunchOptions() const;

protected:
    // The application becomes the current one that this delegate drives. Raises MissingArgumentError
    // for a null one.
    void LoadApplication(std::unique_ptr<Application> application);

private:
    std::unique_ptr<Application> application_;
    std::unique_ptr<UIKit::UIWindow> window_;
    ObjC::id launchOptions_ = ObjC::nil;
};

} // namespace Forms
