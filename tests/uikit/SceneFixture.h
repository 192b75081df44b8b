#pragma once

#include "device/Person.h"
#include "support/TestDisplay.h"
#include "uikit/UIWindow.h"
#include "uikit/WindowScene.h"

#include <gtest/gtest.h>

#include <vector>

// A key window whose root view is a plain white page; views are added to the page and driven
// through the window scene, in screen points, as the device does.
class SceneFixture : public ::testing::Test
{
protected:
    SceneFixture() : scene([this](Device::LifecycleRequest request) { lifecycleRequests.push_back(request); })
    {
        window.setRootViewController(std::make_unique<UIKit::UIViewController>());
        window.makeKeyAndVisible();
    }

    UIKit::UIView& page() { return window.rootViewController()->view(); }
    template <class T> T& add(Device::Rect frame)
    {
        T& added = page().addSubview(std::make_unique<T>(frame));
        // Laid out as the device finds it: the page fills the window below the status bar.
        window.layoutIfNeeded();
        return added;
    }
    // Screen points: the page starts below the status bar.
    static Device::Point onPage(double x, double y) { return {x, y + UIKit::UIWindow::statusBarHeight()}; }

    TestSupport::TestDisplay display;
    UIKit::UIWindow window;
    std::vector<Device::LifecycleRequest> lifecycleRequests;
    UIKit::WindowScene scene;
    // Acts on the scene as the device does.
    Device::Person person{scene};
};
