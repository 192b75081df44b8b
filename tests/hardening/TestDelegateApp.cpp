// The program as TavreliOS is linked, with the app's delegate replaced by one made for a test:
//   test_delegate_app RaisingDelegate [ARGUMENTS]        raises when the app resigns active, to
//                                                        reach the unhandled-error path from a script
//   test_delegate_app AutoreleasingDelegate [ARGUMENTS]  autoreleases a 4 KB string each time the
//                                                        app resigns active
// ARGUMENTS are the program's own launch arguments.
#include "AppDelegate.h"

#include "core/InvalidOperationError.h"
#include "foundation/NSAutoreleasePool.h"
#include "foundation/NSString.h"
#include "objc/Class.h"
#include "objc/ClassBuilder.h"
#include "objc/Send.h"
#include "uikit/UIApplicationMain.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void registerDelegates()
{
    Tavrel::iOS::AppDelegate::Register();
    const ObjC::Class& appDelegate = ObjC::Class::named("AppDelegate");
    ObjC::ClassBuilder("RaisingDelegate", &appDelegate)
        .method("init", ObjC::initPeer<Tavrel::iOS::AppDelegate>)
        .method("applicationWillResignActive:",
                [](ObjC::id, ObjC::id) {
                    throw Platform::InvalidOperationError("RaisingDelegate: resigning fails on purpose");
                })
        .registerClass();
    ObjC::ClassBuilder("AutoreleasingDelegate", &appDelegate)
        .method("init", ObjC::initPeer<Tavrel::iOS::AppDelegate>)
        .method("applicationWillResignActive:",
                [](ObjC::id, ObjC::id) {
                    ObjC::send<ObjC::id>(Foundation::NSString::newWithString(std::string(4096, 'r')),
                                         "autorelease");
                })
        .registerClass();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DELEGATE_CLASS [ARGUMENTS]\n", argv[0]);
        return 2;
    }
    ObjC::id pool = ObjC::send<ObjC::id>(Foundation::NSAutoreleasePool::alloc(), "init");
    registerDelegates();
    std::vector<std::string> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    UIKit::UIApplicationMain(static_cast<int>(arguments.size()), arguments, nullptr, argv[1]);
    ObjC::send<void>(pool, "drain");
    return 0;
}
