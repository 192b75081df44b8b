/*
 * Declares the application object, whose constructor sets the main page.
 */
#pragma once

#include "forms/Application.h"

namespace Tavrel {

class App : public Forms::Application
{
public:
    App();

protected:
    void OnResume() override;
    void OnSleep() override;
    void OnStart() override;
};

} // namespace Tavrel
