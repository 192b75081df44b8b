#include "TestClasses.h"

#include "core/InvalidOperationError.h"
#include "objc/AutoreleasePool.h"
#include "objc/ClassBuilder.h"

#include <gtest/gtest.h>
#include <thread>

namespace ObjCTest {
namespace {

// Its peer autoreleases another animal when it is destroyed.
class Parent : public ObjC::Peer
{
public:
    ~Parent() override { make(animalClass())->autorelease(); }
};

const ObjC::Class& parentClass()
{
    static const ObjC::Class& cls =
        ObjC::ClassBuilder("TestParent", nullptr).method("init", ObjC::initPeer<Parent>).registerClass();
    return cls;
}

TEST(AutoreleasePool, DrainReleasesOncePerAutorelease)
{
    int before = Animal::alive();
    ObjC::AutoreleasePool pool;
    ObjC::id once = make(animalClass())->autorelease();
    ObjC::id twice = make(animalClass());
    twice->retain()->autorelease();
    twice->autorelease();
    EXPECT_EQ(pool.pendingCount(), 3u);
    EXPECT_EQ(once->retainCount(), 1u);
    EXPECT_EQ(Animal::alive(), before + 2);

    pool.drain();
    EXPECT_EQ(Animal::alive(), before);
    EXPECT_TRUE(pool.isDrained());
    EXPECT_EQ(ObjC::AutoreleasePool::innermost(), nullptr);
}

TEST(AutoreleasePool, ObjectsGoToTheInnermostPool)
{
    int before = Animal::alive();
    ObjC::AutoreleasePool outer;
    make(animalClass())->autorelease();
    {
        ObjC::AutoreleasePool inner;
        EXPECT_EQ(ObjC::AutoreleasePool::innermost(), &inner);
        make(animalClass())->autorelease();
        EXPECT_EQ(outer.pendingCount(), 1u);
        EXPECT_THROW(outer.drain(), Platform::InvalidOperationError);
        inner.drain();
        EXPECT_EQ(Animal::alive(), before + 1);
    }
    EXPECT_EQ(ObjC::AutoreleasePool::innermost(), &outer);
    outer.drain();
    EXPECT_EQ(Animal::alive(), before);
}

TEST(AutoreleasePool, DestroyingAnUndrainedPoolDrainsIt)
{
    int before = Animal::alive();
    {
        ObjC::AutoreleasePool pool;
        make(animalClass())->autorelease();
    }
    EXPECT_EQ(Animal::alive(), before);
    EXPECT_EQ(ObjC::AutoreleasePool::innermost(), nullptr);
}

TEST(AutoreleasePool, ReleasesWhatIsAutoreleasedWhileDraining)
{
    int before = Animal::alive();
    ObjC::AutoreleasePool pool;
    make(parentClass())->autorelease();
    pool.drain();
    EXPECT_EQ(Animal::alive(), before);
}

TEST(AutoreleasePool, AutoreleaseWithoutAPoolIsRefused)
{
    ObjC::id animal = make(animalClass());
    EXPECT_THROW(animal->autorelease(), Platform::InvalidOperationError);
    EXPECT_EQ(animal->retainCount(), 1u);
    animal->release();
}

TEST(AutoreleasePool, StacksArePerThread)
{
    ObjC::AutoreleasePool pool;
    ObjC::AutoreleasePool* seenElsewhere = &pool;
    std::thread([&] { seenElsewhere = ObjC::AutoreleasePool::innermost(); }).join();
    EXPECT_EQ(seenElsewhere, nullptr);
    EXPECT_EQ(ObjC::AutoreleasePool::innermost(), &pool);
}

} // namespace
} // namespace ObjCTest
