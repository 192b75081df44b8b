#pragma once

#include "forms/FormsApplicationDelegate.h"

namespace Tavrel::iOS {

class AppDelegate : public Forms::FormsApplicationDelegate
{
public:
    // Registers the platform class "AppDelegate" with the object runtime.
    static void Register();

    bool FinishedLaunching(UIKit::UIApplication* app, Foundation::NSDictionary* options) override;
};

} // namespace Tavrel::iOS
