#include "TestClasses.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "core/NullReferenceError.h"
#include "objc/ClassBuilder.h"
#include "objc/Runtime.h"
#include "objc/Send.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ObjCTest {
namespace {

using testing::HasSubstr;

struct Dispatch
{
    const char* className;
    const char* selector;
    std::string answer;
};

// Each answer comes from the class itself or the nearest superclass that implements the selector.
TEST(MessageSend, DispatchesThroughTheSuperclassChain)
{
    puppyClass();
    const Dispatch cases[] = {
        {"TestAnimal", "sound", "..."},
        {"TestDog", "sound", "woof"},
        {"TestPuppy", "sound", "woof"},
        {"TestAnimal", "name", "nameless"},
        {"TestPuppy", "name", "nameless"},
        {"TestAnimal", "describe", "nameless says ..."},
        {"TestDog", "describe", "nameless says woof"},
        {"TestPuppy", "describe", "nameless says woof"},
    };
    for (const auto& c : cases) {
        ObjC::id instance = make(ObjC::Class::named(c.className));
        EXPECT_EQ(ObjC::send<std::string>(instance, c.selector), c.answer)
            << c.className << " " << c.selector;
        instance->release();
    }
}

TEST(MessageSend, PassesArgumentsAndResults)
{
    ObjC::id dog = make(dogClass());
    ObjC::send<void>(dog, "setName:", std::string("Rex"));
    EXPECT_EQ(ObjC::send<std::string>(dog, "describe"), "Rex says woof");
    EXPECT_EQ(ObjC::send<int>(dog, "legs"), 4);
    dog->release();
}

TEST(MessageSend, RespondsToSelectorThroughTheChain)
{
    ObjC::id puppy = make(puppyClass());
    EXPECT_TRUE(puppy->respondsToSelector("legs"));
    EXPECT_TRUE(puppy->respondsToSelector("sound"));
    EXPECT_FALSE(puppy->respondsToSelector("fetch"));
    EXPECT_TRUE(puppyClass().instancesRespondToSelector("setName:"));
    EXPECT_FALSE(animalClass().instancesRespondToSelector("fetch"));
    EXPECT_TRUE(puppy->isKindOfClass(animalClass()));
    EXPECT_FALSE(puppy->isKindOfClass(kennelClass()));
    puppy->release();
}

TEST(MessageSend, UnrecognizedSelectorNamesClassAndSelector)
{
    ObjC::id dog = make(dogClass());
    try {
        ObjC::send<void>(dog, "fetch");
        FAIL() << "no error";
    } catch (const Platform::InvalidOperationError& error) {
        EXPECT_THAT(error.what(), HasSubstr("-[TestDog fetch]: unrecognized selector sent to instance"));
    }
    dog->release();
}

TEST(MessageSend, SignatureMismatchNamesBothSignatures)
{
    ObjC::id dog = make(dogClass());
    struct Mismatch
    {
        std::function<void()> send;
        std::string sent;
        std::string implemented;
    };
    const Mismatch cases[] = {
        {[&] { ObjC::send<long>(dog, "legs"); }, "sent as long ()", "implemented as int ()"},
        {[&] { ObjC::send<int>(dog, "legs", 1); }, "sent as int (int)", "implemented as int ()"},
        // A literal is a const char*, not the std::string the method takes.
        {[&] { ObjC::send<void>(dog, "setName:", "Rex"); }, "sent as void (char const*)",
         "implemented as void (std::"},
    };
    for (const auto& c : cases) {
        try {
            c.send();
            ADD_FAILURE() << "no error for " << c.sent;
        } catch (const Platform::InvalidOperationError& error) {
            EXPECT_THAT(error.what(), HasSubstr("-[TestDog "));
            EXPECT_THAT(error.what(), HasSubstr(c.sent));
            EXPECT_THAT(error.what(), HasSubstr(c.implemented));
        }
    }
    dog->release();
}

TEST(MessageSend, NilReceiverRaisesNullReference)
{
    try {
        ObjC::send<int>(ObjC::nil, "legs");
        FAIL() << "no error";
    } catch (const Platform::NullReferenceError& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"legs\" sent to nil"));
    }
}

TEST(Runtime, UnknownClassNameIsNamed)
{
    EXPECT_EQ(ObjC::Runtime::lookUpClass("TestNoSuchClass"), nullptr);
    try {
        ObjC::Class::named("TestNoSuchClass");
        FAIL() << "no error";
    } catch (const Platform::InvalidOperationError& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"TestNoSuchClass\""));
    }
}

TEST(Runtime, RegisteringANameTwiceIsRefused)
{
    dogClass();
    ObjC::ClassBuilder again("TestDog", nullptr);
    EXPECT_THROW(again.registerClass(), Platform::InvalidOperationError);
    EXPECT_EQ(&ObjC::Class::named("TestDog"), &dogClass());
}

TEST(ClassBuilder, RefusesMisuse)
{
    EXPECT_THROW(ObjC::ClassBuilder("", nullptr), Platform::MissingArgumentError);

    ObjC::ClassBuilder builder("TestBuiltOnce", nullptr);
    builder.method("ping", [](ObjC::id) {});
    EXPECT_THROW(builder.method("ping", [](ObjC::id) { return 1; }), Platform::InvalidOperationError);
    const ObjC::Class& cls = builder.registerClass();
    EXPECT_EQ(cls.superclass(), nullptr);
    EXPECT_THROW(builder.method("pong", [](ObjC::id) {}), Platform::InvalidOperationError);
    EXPECT_THROW(builder.registerClass(), Platform::InvalidOperationError);
}

TEST(Selector, IsInternedByName)
{
    ObjC::Selector a("application:didFinishLaunchingWithOptions:");
    ObjC::Selector b(std::string("application:didFinishLaunchingWithOptions:"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(&a.name(), &b.name());
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a == ObjC::Selector("application:willFinishLaunchingWithOptions:"));
    EXPECT_THROW(ObjC::Selector(""), Platform::MissingArgumentError);
}

TEST(Instance, LivesUntilTheLastReleaseAndTakesItsPeerDown)
{
    int before = Animal::alive();
    ObjC::id instance = animalClass().alloc();
    EXPECT_EQ(instance->retainCount(), 1u);
    EXPECT_EQ(instance->peer(), nullptr);
    EXPECT_EQ(ObjC::send<ObjC::id>(instance, "init"), instance);
    ASSERT_NE(instance->peer(), nullptr);
    EXPECT_EQ(instance->peer()->handle(), instance);
    EXPECT_EQ(Animal::alive(), before + 1);

    EXPECT_EQ(instance->retain(), instance);
    EXPECT_EQ(instance->retainCount(), 2u);
    instance->release();
    EXPECT_EQ(Animal::alive(), before + 1);
    instance->release();
    EXPECT_EQ(Animal::alive(), before);
}

TEST(Instance, TakesOnePeerOnly)
{
    ObjC::id instance = make(animalClass());
    try {
        ObjC::send<ObjC::id>(instance, "init");
        FAIL() << "no error";
    } catch (const Platform::InvalidOperationError& error) {
        EXPECT_THAT(error.what(), HasSubstr("<TestAnimal: 0x"));
        EXPECT_THAT(error.what(), HasSubstr("already has a peer"));
    }
    instance->release();
}

} // namespace
} // namespace ObjCTest
