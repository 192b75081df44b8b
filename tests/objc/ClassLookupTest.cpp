#include "objc/Class.h"
#include "objc/Send.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Nothing of the class is visible here but its name.
TEST(ClassLookup, FindsAClassRegisteredInAnotherTranslationUnit)
{
    const ObjC::Class& cls = ObjC::Class::named("TestRegisteredElsewhere");
    EXPECT_EQ(cls.name(), "TestRegisteredElsewhere");
    ObjC::id instance = cls.alloc();
    EXPECT_EQ(ObjC::send<std::string>(instance, "greeting"), "hello from afar");
    instance->release();
}

} // namespace
