/*
 * Starts the application on PageOne; its lifecycle hooks do nothing.
 */
#include "App.h"

#include "PageOne.h"

#include <memory>

namespace Tavrel {

App::App()
{
    SetMainPage(std::make_unique<PageOne>());
}

void App::OnResume() {}

void App::OnSleep() {}

void App::OnStart() {}

} // namespace Tavrel
