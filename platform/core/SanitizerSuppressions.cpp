// Leak checking in sanitized builds reads this from whichever loaded object defines it; the shared
// core is loaded by every program and test, so it is defined here, once.
// libdbus (loaded through SDL by the window display) keeps a block until exit that is its own;
// fontconfig's parser of its configuration files drops a block or two of its own while loading
// (the window display loads it once, when a character first needs a fallback font). fontconfig
// has no frame pointers, so the loader's name is not on the stack the checker sees: the library
// is named instead. atk-bridge drops the value's text that it asks for with each read of a
// slider's current value; the accessibility bridge's valueTextCopy is where that text is made.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:valueTextCopy\n";
}
