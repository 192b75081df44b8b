// Registers a class from a static initialiser of its own translation unit; ClassLookupTest.cpp
// finds it by name only.
#include "objc/ClassBuilder.h"

#include <string>

namespace {

const ObjC::Class& registered =
    ObjC::ClassBuilder("TestRegisteredElsewhere", nullptr)
        .method("greeting", [](ObjC::id) { return std::string("hello from afar"); })
        .registerClass();

} // namespace
