#pragma once

#include "foundation/NSDictionary.h"
#include "foundation/NSObject.h"
#include "uikit/UIApplication.h"

#include <string>
#include <vector>

namespace UIKitTest {

// An application delegate that writes down each message it receives. Registered as the platform
// class "TestRecordingDelegate" (every lifecycle message) and "TestQuietDelegate" (only
// application:didFinishLaunchingWithOptions: and applicationWillResignActive:).
class RecordingDelegate : public Foundation::NSObject
{
public:
    static const ObjC::Class& platformClass();
    static const ObjC::Class& quietClass();

    // The delegate of the shared application.
    static RecordingDelegate& current();

    bool willFinishLaunching(UIKit::UIApplication* application, Foundation::NSDictionary* options);
    bool didFinishLaunching(UIKit::UIApplication* application, Foundation::NSDictionary* options);
    void didBecomeActive(UIKit::UIApplication* application);
    void willResignActive(UIKit::UIApplication* application);
    void didEnterBackground(UIKit::UIApplication* application);
    void willEnterForeground(UIKit::UIApplication* application);
    void willTerminate(UIKit::UIApplication* application);

    // Selector names, in the order received.
    const std::vector<std::string>& messages() const { return messages_; }
    // The messages after the launch: everything from the first applicationDidBecomeActive: on.
    std::vector<std::string> messagesAfterLaunch() const;
    // The options each launch message brought.
    const std::vector<ObjC::id>& launchOptions() const { return launchOptions_; }
    // Whether every message named the shared application.
    bool sawOnlyTheSharedApplication() const { return sawOnlyShared_; }

private:
    void record(const char* selector, UIKit::UIApplication* application);

    std::vector<std::string> messages_;
    std::vector<ObjC::id> launchOptions_;
    bool sawOnlyShared_ = true;
};

} // namespace UIKitTest
