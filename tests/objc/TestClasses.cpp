#include "TestClasses.h"

#include "objc/ClassBuilder.h"
#include "objc/Send.h"

namespace ObjCTest {

Animal::Animal()
{
    ++alive();
}

Animal::~Animal()
{
    --alive();
}

int& Animal::alive()
{
    static int count = 0;
    return count;
}

bool Kennel::admit(Dog* dog)
{
    admittedNil_ = dog == nullptr;
    resident_ = dog;
    return dog != nullptr;
}

const ObjC::Class& animalClass()
{
    static const ObjC::Class& cls = ObjC::ClassBuilder("TestAnimal", nullptr)
                                        .method("init", ObjC::initPeer<Animal>)
                                        .method("name", &Animal::name)
                                        .method("setName:", &Animal::setName)
                                        .method("legs", &Animal::legs)
                                        .method("sound", [](ObjC::id) { return std::string("..."); })
                                        // Sent to self, so that a subclass's override answers.
                                        .method("describe",
                                                [](ObjC::id self) {
                                                    return ObjC::send<std::string>(self, "name") + " says " +
                                                           ObjC::send<std::string>(self, "sound");
                                                })
                                        .registerClass();
    return cls;
}

const ObjC::Class& dogClass()
{
    static const ObjC::Class& cls = ObjC::ClassBuilder("TestDog", &animalClass())
                                        .method("init", ObjC::initPeer<Dog>)
                                        .method("sound", [](ObjC::id) { return std::string("woof"); })
                                        .registerClass();
    return cls;
}

const ObjC::Class& puppyClass()
{
    static const ObjC::Class& cls = ObjC::ClassBuilder("TestPuppy", &dogClass()).registerClass();
    return cls;
}

const ObjC::Class& kennelClass()
{
    static const ObjC::Class& cls = ObjC::ClassBuilder("TestKennel", nullptr)
                                        .method("init", ObjC::initPeer<Kennel>)
                                        .method("admit:", &Kennel::admit)
                                        .method("resident", &Kennel::resident)
                                        .registerClass();
    return cls;
}

const ObjC::Class& peerlessDogClass()
{
    static const ObjC::Class& cls = ObjC::ClassBuilder("TestPeerlessDog", &dogClass())
                                        .method("init", [](ObjC::id self) { return self; })
                                        .registerClass();
    return cls;
}

ObjC::id make(const ObjC::Class& cls)
{
    return ObjC::send<ObjC::id>(cls.alloc(), "init");
}

} // namespace ObjCTest
