/*
 * Registers the delegate class and runs the application, both within one autorelease pool.
 */
#include "AppDelegate.h"
#include "Application.h"

#include "foundation/NSAutoreleasePool.h"
#include "objc/Send.h"

#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    ObjC::id pool = ObjC::send<ObjC::id>(Foundation::NSAutoreleasePool::alloc(), "init");
    // Must come before Main, which refers to this class by its name string.
    Tavrel::iOS::AppDelegate::Register();
    Tavrel::iOS::Application::Main(std::vector<std::string>(argv, argv + argc));
    ObjC::send<void>(pool, "drain");
    return 0;
}
