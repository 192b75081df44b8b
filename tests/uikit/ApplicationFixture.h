#pragma once

#include "RecordingDelegate.h"
#include "uikit/UIApplication.h"

#include <gtest/gtest.h>

namespace UIKitTest {

inline const std::string WillFinish = "application:willFinishLaunchingWithOptions:";
inline const std::string DidFinish = "application:didFinishLaunchingWithOptions:";
inline const std::string DidBecomeActive = "applicationDidBecomeActive:";
inline const std::string WillResign = "applicationWillResignActive:";
inline const std::string DidEnterBackground = "applicationDidEnterBackground:";
inline const std::string WillEnterForeground = "applicationWillEnterForeground:";
inline const std::string WillTerminate = "applicationWillTerminate:";

// Launches with the recording delegate (unless told otherwise) and terminates whatever is still
// running at the end, so that the next test may launch again.
class ApplicationFixture : public testing::Test
{
protected:
    void TearDown() override
    {
        UIKit::UIApplication* application = UIKit::UIApplication::shared();
        if (application != nullptr && application->state() != UIKit::UIApplication::State::NotRunning) {
            application->terminate();
        }
    }

    static UIKit::UIApplication* launch(const ObjC::Class& delegateClass = RecordingDelegate::platformClass(),
                                        ObjC::id options = ObjC::nil)
    {
        return UIKit::UIApplication::launch(nullptr, delegateClass.name().c_str(), options);
    }
};

} // namespace UIKitTest
