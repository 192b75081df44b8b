#include "TestClasses.h"

#include "core/CastError.h"
#include "core/InvalidOperationError.h"
#include "objc/Send.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ObjCTest {
namespace {

using testing::HasSubstr;

class PeerBridging : public testing::Test
{
protected:
    void TearDown() override
    {
        kennel->release();
        dog->release();
    }

    ObjC::id kennel = make(kennelClass());
    ObjC::id dog = make(dogClass());
};

TEST_F(PeerBridging, PeerParameterReceivesThePeerOfTheInstance)
{
    EXPECT_TRUE(ObjC::send<bool>(kennel, "admit:", dog));
    EXPECT_EQ(ObjC::peerAs<Kennel>(kennel)->resident(), ObjC::peerAs<Dog>(dog));
}

TEST_F(PeerBridging, PeerPointerArgumentTravelsAsItsInstance)
{
    Dog* peer = ObjC::peerAs<Dog>(dog);
    EXPECT_TRUE(ObjC::send<bool>(kennel, "admit:", peer));
    EXPECT_EQ(ObjC::peerAs<Kennel>(kennel)->resident(), peer);
}

TEST_F(PeerBridging, PeerResultComesBackAsTheInstance)
{
    EXPECT_EQ(ObjC::send<ObjC::id>(kennel, "resident"), ObjC::nil);
    ObjC::send<bool>(kennel, "admit:", dog);
    EXPECT_EQ(ObjC::send<ObjC::id>(kennel, "resident"), dog);
}

TEST_F(PeerBridging, NilArrivesAsNullptr)
{
    EXPECT_FALSE(ObjC::send<bool>(kennel, "admit:", ObjC::nil));
    EXPECT_TRUE(ObjC::peerAs<Kennel>(kennel)->admittedNil());
    EXPECT_FALSE(ObjC::send<bool>(kennel, "admit:", nullptr));
}

TEST_F(PeerBridging, ArgumentOfAnotherClassRaisesCastError)
{
    ObjC::id animal = make(animalClass());
    try {
        ObjC::send<bool>(kennel, "admit:", animal);
        FAIL() << "no error";
    } catch (const Platform::CastError& error) {
        EXPECT_THAT(error.what(), HasSubstr("-[TestKennel admit:]: argument 1 <TestAnimal: 0x"));
        EXPECT_THAT(error.what(), HasSubstr("not a ObjCTest::Dog"));
    }
    EXPECT_EQ(ObjC::peerAs<Kennel>(kennel)->resident(), nullptr);
    animal->release();
}

TEST_F(PeerBridging, ReceiverWithoutItsPeerRaisesCastError)
{
    ObjC::id peerless = make(peerlessDogClass());
    try {
        ObjC::send<std::string>(peerless, "name");
        FAIL() << "no error";
    } catch (const Platform::CastError& error) {
        // The implementing class's method, then the receiver's own class.
        EXPECT_THAT(error.what(), HasSubstr("-[TestAnimal name]: the receiver <TestPeerlessDog: 0x"));
        EXPECT_THAT(error.what(), HasSubstr("has no peer"));
    }
    peerless->release();
}

TEST_F(PeerBridging, PeerAsChecksTheClass)
{
    EXPECT_EQ(ObjC::peerAs<Dog>(ObjC::nil), nullptr);
    EXPECT_NE(ObjC::peerAs<Animal>(dog), nullptr);
    EXPECT_THROW(ObjC::peerAs<Dog>(kennel), Platform::CastError);
    ObjC::id bare = dogClass().alloc();
    EXPECT_THROW(ObjC::peerAs<Dog>(bare), Platform::CastError);
    bare->release();
}

TEST(PeerBridgingUnbound, PeerWithoutInstanceCannotBeSent)
{
    ObjC::id kennel = make(kennelClass());
    Dog stray;
    EXPECT_THROW(ObjC::send<bool>(kennel, "admit:", &stray), Platform::InvalidOperationError);
    kennel->release();
}

} // namespace
} // namespace ObjCTest
