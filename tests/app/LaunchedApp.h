#pragma once

#include "App.h"
#include "PageOne.h"

#include "forms/Application.h"
#include "uikit/UIApplication.h"
#include "uikit/UIWindow.h"

#include <string>
#include <vector>

// The real app launched in this process, as UIApplicationMain launches it, without a display; and
// the kit's lifecycle hooks it saw, observed through the kit (the app code does not see this).
class LaunchedApp
{
public:
    LaunchedApp();
    ~LaunchedApp();

    UIKit::UIApplication& application() const { return *application_; }
    Tavrel::App& app() const;
    Tavrel::PageOne& page() const;
    UIKit::UIWindow& window() const;

    const std::vector<std::string>& hooks() const { return hooks_; }
    // Runs the main run loop until nothing is left to do.
    static void settle();

    // Registers the app's platform classes once per process, as main does.
    static void registerClasses();

private:
    UIKit::UIApplication* application_ = nullptr;
    std::vector<std::string> hooks_;
};
