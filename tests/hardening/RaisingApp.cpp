// The program as TavreliOS is linked, with a delegate that raises when the app resigns active:
// a way to reach the unhandled-error path of a running app from an automation script.
#include "AppDelegate.h"

#include "core/InvalidOperationError.h"
#include "foundation/NSAutoreleasePool.h"
#include "objc/Class.h"
#include "objc/ClassBuilder.h"
#include "objc/Send.h"
#include "uikit/UIApplicationMain.h"

int main(int argc, char* argv[])
{
    ObjC::id pool = ObjC::send<ObjC::id>(Foundation::NSAutoreleasePool::alloc(), "init");
    Tavrel::iOS::AppDelegate::Register();
    ObjC::ClassBuilder("RaisingDelegate", &ObjC::Class::named("AppDelegate"))
        .method("init", ObjC::initPeer<Tavrel::iOS::AppDelegate>)
        .method("applicationWillResignActive:",
                [](ObjC::id, ObjC::id) {
                    throw Platform::InvalidOperationError("RaisingDelegate: resigning fails on purpose");
                })
        .registerClass();
    UIKit::UIApplicationMain(argc, argv, nullptr, "RaisingDelegate");
    ObjC::send<void>(pool, "drain");
    return 0;
}
