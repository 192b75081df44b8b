#pragma once

#include "device/LifecycleRequest.h"
#include "foundation/NSObject.h"
#include "objc/Selector.h"

#include <functional>
#include <string>
#include <string_view>

namespace UIKit {

// The platform class "UIApplication": the running app's lifecycle and its delegate. Every
// delegate message goes only to a delegate that responds to it. Main thread only.
class UIApplication : public Foundation::NSObject
{
public:
    enum class State
    {
        NotRunning,
        Inactive,
        Active,
        Background,
    };

    UIApplication() = default;
    ~UIApplication() override;

    static const ObjC::Class& platformClass();
    static ObjC::id alloc();

    // Creates the application from the principal class (nullptr: "UIApplication"; it must be a kind
    // of it) and the delegate from its class name (alloc, then init, which must answer the same
    // instance), sends application:willFinishLaunchingWithOptions: and
    // application:didFinishLaunchingWithOptions: with the options unchanged, then makes the app
    // active. Raises InvalidOperationError for an unknown class, a foreign init result or an app
    // that is already running; MissingArgumentError without a delegate class name.
    static UIApplication* launch(const char* principalClassName, const char* delegateClassName,
                                 ObjC::id launchOptions);
    // The launched application, or nullptr before launch().
    static UIApplication* shared();

    ObjC::id delegate() const { return delegate_; }
    State state() const { return state_; }
    static std::string_view stateName(State state);
    // Whether the launched application is active, or there is none (views used alone): only then
    // does it take input and show a caret and a focus ring.
    static bool isActive();

    // The native instance; handle(request) below must not hide it.
    using NSObject::handle;
    // The device's requests, sequenced leniently: what the request needs from the current state
    // happens, and a request that does not apply there does nothing.
    void handle(Device::LifecycleRequest request);

    // Single steps; each raises InvalidOperationError from a state it does not start from.
    void becomeActive();    // Inactive -> Active: applicationDidBecomeActive:
    void resignActive();    // Active -> Inactive: applicationWillResignActive:
    void enterBackground(); // Inactive -> Background: applicationDidEnterBackground:
    void enterForeground(); // Background -> Inactive: applicationWillEnterForeground:
    // From any running state: resigns and enters the background as far as not yet done, sends
    // applicationWillTerminate:, and stops the main run loop.
    void terminate();

private:
    void finishLaunching(ObjC::id launchOptions);
    void require(State from, std::string_view step) const;
    // The key window (its focus ring) and its first responder (a blinking caret) hear that the app
    // became or stopped being active.
    static void tellKeyWindow(bool active);
    void refuseWhileDelivering(std::string_view step) const;
    // Sends the selector with this application (and the options, when launching) to a delegate
    // that responds to it.
    void tellDelegate(ObjC::Selector selector);
    void tellDelegate(ObjC::Selector selector, ObjC::id launchOptions);
    void deliver(ObjC::Selector selector, const std::function<void()>& send);

    ObjC::id delegate_ = ObjC::nil;
    State state_ = State::NotRunning;
    // The selector being delivered; a lifecycle step requested meanwhile is refused.
    const std::string* delivering_ = nullptr;
};

} // namespace UIKit
