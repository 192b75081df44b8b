/*
 * Enters UIKit with the delegate class given only by name, so it must be registered beforehand.
 */
#include "Application.h"

#include "uikit/UIApplicationMain.h"

namespace Tavrel::iOS {

void Application::Main(const std::vector<std::string>& args)
{
    UIKit::UIApplicationMain(static_cast<int>(args.size()), args, nullptr, "AppDelegate");
}

} // namespace Tavrel::iOS
