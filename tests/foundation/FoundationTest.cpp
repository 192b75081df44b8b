/*
 * Exercises the Foundation classes through Objective-C style messages and through the C++ peers
 * behind the object handles. Ownership is the main theme: objects from init, make() or a newWith
 * function start with one reference, which the test gives back by release, autorelease or drain.
 * Tracked counts its live peers, so a test can see when an object is really destroyed. Pools form
 * a process-wide stack, so a test that opens one must drain it before it ends.
 */
#include "core/InvalidOperationError.h"
#include "core/NullReferenceError.h"
#include "foundation/NSAutoreleasePool.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSObject.h"
#include "foundation/NSString.h"
#include "objc/ClassBuilder.h"
#include "objc/Send.h"

#include <gtest/gtest.h>

namespace {

// An NSObject subclass whose peers count themselves, to see when instances go.
class Tracked : public Foundation::NSObject
{
public:
    Tracked() { ++alive(); }
    ~Tracked() override { --alive(); }

    // Shared by the whole test program, so the pool tests compare against a count taken at their
    // start instead of expecting zero.
    static int& alive()
    {
        static int count = 0;
        return count;
    }

    // The static local builds and registers the class on the first call; later calls just allocate
    // from it, so the name TestTracked is registered once. The caller owns the one reference of
    // the returned object.
    static ObjC::id make()
    {
        static const ObjC::Class& cls = ObjC::ClassBuilder("TestTracked", &NSObject::platformClass())
                                            .method("init", ObjC::initPeer<Tracked>)
                                            .registerClass();
        return ObjC::send<ObjC::id>(cls.alloc(), "init");
    }
};

// Initialising the pool makes it the innermost one, so autoreleased objects go to it from then on.
// The caller must send "drain", which releases the pool too.
ObjC::id newPool()
{
    return ObjC::send<ObjC::id>(Foundation::NSAutoreleasePool::alloc(), "init");
}

TEST(NSObject, AnswersTheRootMessages)
{
    ObjC::id object = ObjC::send<ObjC::id>(Foundation::NSObject::alloc(), "init");
    EXPECT_EQ(object->isa().name(), "NSObject");
    EXPECT_EQ(object->isa().superclass(), nullptr);
    EXPECT_NE(ObjC::peerAs<Foundation::NSObject>(object), nullptr);
    EXPECT_EQ(ObjC::peerAs<Foundation::NSObject>(object)->handle(), object);
    EXPECT_TRUE(ObjC::send<bool>(object, "respondsToSelector:", ObjC::Selector("autorelease")));
    EXPECT_FALSE(ObjC::send<bool>(object, "respondsToSelector:", ObjC::Selector("drain")));
    EXPECT_EQ(ObjC::send<ObjC::id>(object, "retain"), object);
    EXPECT_EQ(object->retainCount(), 2u);
    // Two releases balance two references, the one from init and the one from the retain above.
    ObjC::send<void>(object, "release");
    ObjC::send<void>(object, "release");
}

TEST(NSObject, PlatformClassesDescendFromIt)
{
    for (const ObjC::Class* cls :
         {&Foundation::NSAutoreleasePool::platformClass(), &Foundation::NSDictionary::platformClass(),
          &Foundation::NSString::platformClass()}) {
        // Addresses are compared, not names: a class must have the very NSObject class object as
        // its parent, and looking it up by name must give the same class object back.
        EXPECT_EQ(cls->superclass(), &Foundation::NSObject::platformClass()) << cls->name();
        EXPECT_EQ(&ObjC::Class::named(cls->name()), cls);
    }
}

TEST(NSAutoreleasePool, DrainReleasesWhatWasAutoreleasedAndThePool)
{
    int before = Tracked::alive();
    ObjC::id pool = newPool();
    EXPECT_EQ(ObjC::AutoreleasePool::innermost(), &ObjC::peerAs<Foundation::NSAutoreleasePool>(pool)->pool());
    ObjC::id object = ObjC::send<ObjC::id>(Tracked::make(), "autorelease");
    // Autoreleasing hands the reference to the pool without changing the count. It stays at 1
    // until the drain drops it to 0 and the peer is destroyed.
    EXPECT_EQ(object->retainCount(), 1u);
    EXPECT_EQ(Tracked::alive(), before + 1);

    ObjC::send<void>(pool, "drain");
    EXPECT_EQ(Tracked::alive(), before);
    // Holds because no pool was open when the test began; one left behind by an earlier test would
    // show up here.
    EXPECT_EQ(ObjC::AutoreleasePool::innermost(), nullptr);
}

TEST(NSAutoreleasePool, PoolsNest)
{
    int before = Tracked::alive();
    ObjC::id outer = newPool();
    Tracked::make()->autorelease();
    ObjC::id inner = newPool();
    Tracked::make()->autorelease();
    // Pools must be drained innermost first. The refused drain must leave both pools working, as
    // the steps below drain them in the right order and expect one object to go each time.
    EXPECT_THROW(ObjC::send<void>(outer, "drain"), Platform::InvalidOperationError);

    ObjC::send<void>(inner, "drain");
    EXPECT_EQ(Tracked::alive(), before + 1);
    ObjC::send<void>(outer, "drain");
    EXPECT_EQ(Tracked::alive(), before);
}

TEST(NSAutoreleasePool, CannotBeAutoreleased)
{
    ObjC::id pool = newPool();
    EXPECT_THROW(ObjC::send<ObjC::id>(pool, "autorelease"), Platform::InvalidOperationError);
    // The refused autorelease leaves the pool with its owner, so it still has to be drained here.
    ObjC::send<void>(pool, "drain");
}

TEST(NSString, HoldsItsValue)
{
    ObjC::id string = Foundation::NSString::newWithString("grüße");
    EXPECT_EQ(ObjC::peerAs<Foundation::NSString>(string)->value(), "grüße");
    // Compares the characters, not the pointers, and does so before the release, while the string
    // that was asked for them is alive.
    EXPECT_STREQ(ObjC::send<const char*>(string, "UTF8String"), "grüße");
    string->release();
}

// GoogleTest builds a new fixture object for each test, so `first` and `second` start every test
// as fresh objects with one reference, which TearDown gives back.
class NSDictionaryTest : public testing::Test
{
protected:
    void TearDown() override
    {
        first->release();
        second->release();
    }

    ObjC::id first = Tracked::make();
    ObjC::id second = Tracked::make();
};

TEST_F(NSDictionaryTest, MapsKeysToObjects)
{
    ObjC::id dictionary = Foundation::NSDictionary::newWithEntries({{"url", first}, {"badge", second}});
    auto* peer = ObjC::peerAs<Foundation::NSDictionary>(dictionary);
    EXPECT_EQ(peer->count(), 2u);
    EXPECT_EQ(peer->objectForKey("url"), first);
    EXPECT_EQ(peer->objectForKey("badge"), second);
    // A key that is absent gives nil, whereas a nil key, sent further down, is an error.
    EXPECT_EQ(peer->objectForKey("sound"), ObjC::nil);

    EXPECT_EQ(ObjC::send<std::size_t>(dictionary, "count"), 2u);
    // This string object was not used to build the dictionary, so finding `second` with it shows
    // that keys match by their text and not by identity.
    ObjC::id key = Foundation::NSString::newWithString("badge");
    EXPECT_EQ(ObjC::send<ObjC::id>(dictionary, "objectForKey:", key), second);
    EXPECT_THROW(ObjC::send<ObjC::id>(dictionary, "objectForKey:", ObjC::nil), Platform::NullReferenceError);
    key->release();
    dictionary->release();
}

TEST_F(NSDictionaryTest, RetainsItsValuesWhileItLives)
{
    ObjC::id dictionary = Foundation::NSDictionary::newWithEntries({{"url", first}});
    // One reference is the fixture's and one the dictionary's; releasing the dictionary takes the
    // count back to 1.
    EXPECT_EQ(first->retainCount(), 2u);
    dictionary->release();
    EXPECT_EQ(first->retainCount(), 1u);
}

TEST_F(NSDictionaryTest, RefusesBadEntriesWithoutKeepingAny)
{
    // In both calls the entry at fault is the second, after a good one. The counts of 1 below show
    // that the refusal leaves no extra reference on `first`, which would otherwise outlive
    // TearDown.
    EXPECT_THROW(Foundation::NSDictionary::newWithEntries({{"url", first}, {"url", second}}),
                 Platform::InvalidOperationError);
    EXPECT_THROW(Foundation::NSDictionary::newWithEntries({{"url", first}, {"badge", ObjC::nil}}),
                 Platform::NullReferenceError);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 1u);
}

} // namespace
