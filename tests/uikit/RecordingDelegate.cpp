/*
 * Backs two runtime classes with one C++ type that logs the application messages it gets. Each
 * handler passes its own selector name to a shared helper, which appends it to the log and checks
 * the sender; the two launch handlers also store their options. The classes differ only in which
 * selectors they register, so a test picks one to choose what the delegate responds to.
 */
#include "RecordingDelegate.h"

#include "objc/ClassBuilder.h"

#include <algorithm>

namespace UIKitTest {

const ObjC::Class& RecordingDelegate::platformClass()
{
    // The function-local static registers the class on the first call only; later calls return the
    // same reference.
    static const ObjC::Class& cls =
        ObjC::ClassBuilder("TestRecordingDelegate", &NSObject::platformClass())
            .method("init", ObjC::initPeer<RecordingDelegate>)
            .method("application:willFinishLaunchingWithOptions:", &RecordingDelegate::willFinishLaunching)
            .method("application:didFinishLaunchingWithOptions:", &RecordingDelegate::didFinishLaunching)
            .method("applicationDidBecomeActive:", &RecordingDelegate::didBecomeActive)
            .method("applicationWillResignActive:", &RecordingDelegate::willResignActive)
            .method("applicationDidEnterBackground:", &RecordingDelegate::didEnterBackground)
            .method("applicationWillEnterForeground:", &RecordingDelegate::willEnterForeground)
            .method("applicationWillTerminate:", &RecordingDelegate::willTerminate)
            .registerClass();
    return cls;
}

const ObjC::Class& RecordingDelegate::quietClass()
{
    // Uses the same peer type as the full class. The other handlers still exist in C++, but this
    // class has no selector leading to them.
    static const ObjC::Class& cls =
        ObjC::ClassBuilder("TestQuietDelegate", &NSObject::platformClass())
            .method("init", ObjC::initPeer<RecordingDelegate>)
            .method("application:didFinishLaunchingWithOptions:", &RecordingDelegate::didFinishLaunching)
            .method("applicationWillResignActive:", &RecordingDelegate::willResignActive)
            .registerClass();
    return cls;
}

RecordingDelegate& RecordingDelegate::current()
{
    // The shared application must already have a delegate whose peer is a RecordingDelegate,
    // because the result is dereferenced without a check.
    return *ObjC::peerAs<RecordingDelegate>(UIKit::UIApplication::shared()->delegate());
}

bool RecordingDelegate::willFinishLaunching(UIKit::UIApplication* application,
                                            Foundation::NSDictionary* options)
{
    record("application:willFinishLaunchingWithOptions:", application);
    // Missing options are stored as nil rather than skipped, which keeps one entry for each launch
    // message.
    launchOptions_.push_back(options != nullptr ? options->handle() : ObjC::nil);
    return true;
}

bool RecordingDelegate::didFinishLaunching(UIKit::UIApplication* application,
                                           Foundation::NSDictionary* options)
{
    record("application:didFinishLaunchingWithOptions:", application);
    launchOptions_.push_back(options != nullptr ? options->handle() : ObjC::nil);
    return true;
}

void RecordingDelegate::didBecomeActive(UIKit::UIApplication* application)
{
    record("applicationDidBecomeActive:", application);
}

void RecordingDelegate::willResignActive(UIKit::UIApplication* application)
{
    record("applicationWillResignActive:", application);
}

void RecordingDelegate::didEnterBackground(UIKit::UIApplication* application)
{
    record("applicationDidEnterBackground:", application);
}

void RecordingDelegate::willEnterForeground(UIKit::UIApplication* application)
{
    record("applicationWillEnterForeground:", application);
}

void RecordingDelegate::willTerminate(UIKit::UIApplication* application)
{
    record("applicationWillTerminate:", application);
}

std::vector<std::string> RecordingDelegate::messagesAfterLaunch() const
{
    auto launched = std::find(messages_.begin(), messages_.end(), "applicationDidBecomeActive:");
    // The activation message itself is left out: launch, active, resign gives just resign. If the
    // app never became active the result is empty, and the check avoids stepping past the end.
    return {launched == messages_.end() ? launched : launched + 1, messages_.end()};
}

void RecordingDelegate::record(const char* selector, UIKit::UIApplication* application)
{
    messages_.emplace_back(selector);
    // Once false this stays false, so one wrong sender anywhere in the run shows at the end. The
    // null test matters because a null argument would otherwise equal a null shared application.
    sawOnlyShared_ =
        sawOnlyShared_ && application != nullptr && application == UIKit::UIApplication::shared();
}

} // namespace UIKitTest
