// Leak checking in sanitized builds reads this from whichever loaded object defines it; the shared
// core is loaded by every program and test, so it is defined here, once.
// libdbus (loaded through SDL by the window display) keeps a block until exit that is its own.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
