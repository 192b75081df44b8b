// The program's own main, linked against a stand-in for the head's two entry points that notes
// each call and what stood around it; at exit it prints the notes, and ends with status 1 unless
// main made the pool before registering the classes, called Main with its arguments once they
// were registered, and drained the pool after Main returned.
#include "AppDelegate.h"
#include "Application.h"

#include "objc/AutoreleasePool.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& notes()
{
    static std::vector<std::string> all;
    return all;
}

bool registered = false;

std::string pool()
{
    return ObjC::AutoreleasePool::innermost() != nullptr ? "in a pool" : "in no pool";
}

void report()
{
    notes().push_back("after main, " + pool());
    const std::vector<std::string> expected = {
        "Register in a pool",
        "Main(main_order first --second) in a pool, registered",
        "after main, in no pool",
    };
    std::string all;
    for (const std::string& note : notes()) {
        all += note + "\n";
    }
    std::fputs(all.c_str(), stdout);
    std::fflush(stdout);
    if (notes() != expected) {
        std::fputs("main_order: not the order main must keep\n", stderr);
        std::_Exit(1);
    }
}

// Reports whatever main did, even when it calls nothing of the head.
// The notes are made first, so that they outlive the report.
const int reporting = (notes(), std::atexit(report), 0);

} // namespace

namespace Tavrel::iOS {

void AppDelegate::Register()
{
    notes().push_back("Register " + pool());
    registered = true;
}

void Application::Main(const std::vector<std::string>& args)
{
    std::string call = "Main(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The program's name as the test starts it, without its folder.
        call += (i == 0 ? args[i].substr(args[i].rfind('/') + 1) : " " + args[i]);
    }
    notes().push_back(call + ") " + pool() + (registered ? ", registered" : ", unregistered"));
}

} // namespace Tavrel::iOS
