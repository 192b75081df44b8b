/*
 * Keeps one application object and moves it between the states NotRunning, Inactive, Active and
 * Background, telling its delegate at each move. launch() builds the application and its delegate
 * from their class names and sends the launch messages; afterwards handle() turns the device's
 * requests into single steps. A step first checks that it may start from the current state and
 * that no delegate message is in progress. Its messages go through deliver(), which skips those
 * the delegate does not respond to; the state changes either way.
 */
#include "uikit/UIApplication.h"

#include "uikit/UIWindow.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "core/RunLoop.h"
#include "objc/ClassBuilder.h"
#include "objc/Send.h"
#include "uikit/UIScreen.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace UIKit {

namespace {

UIApplication* sharedApplication = nullptr;

// alloc, then init, which must answer the instance that it was sent to.
ObjC::id createInstance(const ObjC::Class& cls)
{
    ObjC::id instance = cls.alloc();
    ObjC::id initialised = ObjC::send<ObjC::id>(instance, "init");
    if (initialised != instance) {
        // An init that answers another object has given up the instance; the answer is ours.
        std::string answer = "nil";
        if (initialised != ObjC::nil) {
            // The description is taken before the release, which may destroy the object.
            answer = initialised->description();
            initialised->release();
        }
        char address[32];
        std::snprintf(address, sizeof address, "%p", static_cast<const void*>(instance));
        throw Platform::InvalidOperationError("-[" + cls.name() + " init] answered " + answer +
                                              " instead of the instance it was sent to (" + address + ")");
    }
    return instance;
}

} // namespace

UIApplication::~UIApplication()
{
    // launch() clears the pointer itself before it releases an earlier application; this covers
    // the registered one being destroyed in another way.
    if (sharedApplication == this) {
        sharedApplication = nullptr;
    }
    if (delegate_ != ObjC::nil) {
        delegate_->release();
    }
}

const ObjC::Class& UIApplication::platformClass()
{
    static const ObjC::Class& cls = ObjC::ClassBuilder("UIApplication", &NSObject::platformClass())
                                        .method("init", ObjC::initPeer<UIApplication>)
                                        .method("delegate", &UIApplication::delegate)
                                        .registerClass();
    return cls;
}

ObjC::id UIApplication::alloc()
{
    return platformClass().alloc();
}

UIApplication* UIApplication::launch(const char* principalClassName, const char* delegateClassName,
                                     ObjC::id launchOptions)
{
    // An application in NotRunning does not block a launch: it has terminated, or its own launch
    // failed before finishLaunching() changed the state.
    if (sharedApplication != nullptr && sharedApplication->state_ != State::NotRunning) {
        throw Platform::InvalidOperationError("UIApplication::launch: an application is already running");
    }
    if (delegateClassName == nullptr || *delegateClassName == '\0') {
        throw Platform::MissingArgumentError("UIApplication::launch: no delegate class name");
    }
    const ObjC::Class& applicationClass =
        principalClassName != nullptr ? ObjC::Class::named(principalClassName) : platformClass();
    if (!applicationClass.isSubclassOfClass(platformClass())) {
        throw Platform::InvalidOperationError("UIApplication::launch: the principal class \"" +
                                              applicationClass.name() + "\" is not a kind of UIApplication");
    }
    // Looked up before anything is released or created, so that an unknown name raises with the
    // earlier application still in place.
    const ObjC::Class& delegateClass = ObjC::Class::named(delegateClassName);

    if (sharedApplication != nullptr) {
        // A terminated application gives way to the new one.
        std::exchange(sharedApplication, nullptr)->handle()->release();
    }
    auto* application = ObjC::peerAs<UIApplication>(createInstance(applicationClass));
    // The delegate may ask for the application while it launches.
    sharedApplication = application;
    application->delegate_ = createInstance(delegateClass);
    application->finishLaunching(launchOptions);
    return application;
}

UIApplication* UIApplication::shared()
{
    return sharedApplication;
}

std::string_view UIApplication::stateName(State state)
{
    switch (state) {
    case State::NotRunning:
        return "not running";
    case State::Inactive:
        return "inactive";
    case State::Active:
        return "active";
    case State::Background:
        return "in the background";
    }
    // Reached only by a value outside the enumeration. Without a default label, a compiler can
    // warn when a new state has no case.
    return "in an unknown state";
}

// The tests read state_ afresh after each step, so one request can run two. From Active,
// EnterBackground resigns first and then, now Inactive, enters the background; from Background,
// BecomeActive passes through Inactive. A request that applies while the delegate is handling a
// message still raises, because the step itself refuses it.
void UIApplication::handle(Device::LifecycleRequest request)
{
    using Request = Device::LifecycleRequest;
    switch (request) {
    case Request::ResignActive:
        if (state_ == State::Active) {
            resignActive();
        }
        break;
    case Request::EnterBackground:
        if (state_ == State::Active) {
            resignActive();
        }
        if (state_ == State::Inactive) {
            enterBackground();
        }
        break;
    case Request::EnterForeground:
        if (state_ == State::Background) {
            enterForeground();
            becomeActive();
        }
        break;
    case Request::BecomeActive:
        if (state_ == State::Background) {
            enterForeground();
        }
        if (state_ == State::Inactive) {
            becomeActive();
        }
        break;
    case Request::Terminate:
        if (state_ != State::NotRunning) {
            terminate();
        }
        break;
    }
}

void UIApplication::becomeActive()
{
    require(State::Inactive, "become active");
    // Changed before anyone is told, so that the key window and then the delegate already find the
    // application active.
    state_ = State::Active;
    tellKeyWindow(true);
    tellDelegate("applicationDidBecomeActive:");
}

void UIApplication::resignActive()
{
    require(State::Active, "resign active");
    // The delegate still finds the application active while it handles this. The key window hears
    // only after the change, when isActive() answers false.
    tellDelegate("applicationWillResignActive:");
    state_ = State::Inactive;
    tellKeyWindow(false);
}

void UIApplication::tellKeyWindow(bool active)
{
    if (UIWindow* window = UIWindow::keyWindow()) {
        window->applicationDidChangeActivity(active);
    }
}

bool UIApplication::isActive()
{
    const UIApplication* application = shared();
    return application == nullptr || application->state() == State::Active;
}

void UIApplication::enterBackground()
{
    require(State::Inactive, "enter the background");
    state_ = State::Background;
    tellDelegate("applicationDidEnterBackground:");
}

void UIApplication::enterForeground()
{
    require(State::Background, "enter the foreground");
    // Sent while the state is still Background; if the delegate throws, the application stays
    // there.
    tellDelegate("applicationWillEnterForeground:");
    state_ = State::Inactive;
}

void UIApplication::terminate()
{
    // Needed here although the steps below check it too: from Background neither of them runs, and
    // nothing else would refuse a call made inside a delegate message.
    refuseWhileDelivering("terminate");
    if (state_ == State::NotRunning) {
        throw Platform::InvalidOperationError(
            "UIApplication: cannot terminate, the application is not running");
    }
    if (state_ == State::Active) {
        resignActive();
    }
    if (state_ == State::Inactive) {
        enterBackground();
    }
    // From Active this is the third message, after applicationWillResignActive: and
    // applicationDidEnterBackground:; from Background it is the only one. NotRunning follows it,
    // and from then on launch() may replace this application.
    tellDelegate("applicationWillTerminate:");
    state_ = State::NotRunning;
    Platform::RunLoop::main().stop();
}

void UIApplication::finishLaunching(ObjC::id launchOptions)
{
    require(State::NotRunning, "launch");
    // The app's windows are made for the screen as the device holds it when the app starts.
    UIScreen::mainScreen().resetOrientation();
    // Set before both messages, so that a launch() called from inside them is refused as already
    // running.
    state_ = State::Inactive;
    tellDelegate("application:willFinishLaunchingWithOptions:", launchOptions);
    tellDelegate("application:didFinishLaunchingWithOptions:", launchOptions);
    becomeActive();
}

void UIApplication::refuseWhileDelivering(std::string_view step) const
{
    if (delivering_ != nullptr) {
        throw Platform::InvalidOperationError("UIApplication: cannot " + std::string(step) +
                                              " while the delegate handles " + *delivering_);
    }
}

void UIApplication::require(State from, std::string_view step) const
{
    // Tested before the state, so that a step called from inside a delegate message names that
    // message as the cause, even if the state does not fit either.
    refuseWhileDelivering(step);
    if (state_ != from) {
        throw Platform::InvalidOperationError("UIApplication: cannot " + std::string(step) + " while " +
                                              std::string(stateName(state_)) + "; that starts from " +
                                              std::string(stateName(from)));
    }
}

void UIApplication::tellDelegate(ObjC::Selector selector)
{
    deliver(selector, [&] { ObjC::send<void>(delegate_, selector, handle()); });
}

void UIApplication::tellDelegate(ObjC::Selector selector, ObjC::id launchOptions)
{
    // The platform does not act on the answer: the launch goes on either way.
    deliver(selector, [&] { ObjC::send<bool>(delegate_, selector, handle(), launchOptions); });
}

void UIApplication::deliver(ObjC::Selector selector, const std::function<void()>& send)
{
    if (delegate_ == ObjC::nil || !delegate_->respondsToSelector(selector)) {
        return;
    }
    // The destructor clears delivering_ also when the send throws; left set, it would make every
    // later step refuse. Plain nullptr is enough, with no earlier value to restore, because steps
    // are refused during a delivery and so deliveries do not nest.
    struct Delivery
    {
        const std::string*& current;
        ~Delivery() { current = nullptr; }
    } delivery{delivering_ = &selector.name()};
    send();
}

} // namespace UIKit
