#pragma once

#include "objc/Class.h"
#include "objc/Peer.h"

#include <string>

// A small hierarchy for the runtime's tests: TestAnimal <- TestDog <- TestPuppy, and TestKennel,
// whose methods take and return peers.
namespace ObjCTest {

class Animal : public ObjC::Peer
{
public:
    ~Animal() override;

    std::string name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int legs() const { return 4; }

    // Set while an Animal peer is alive, so tests see when the instance took it down.
    static int& alive();
    Animal();

private:
    std::string name_ = "nameless";
};

class Dog : public Animal
{
};

class Kennel : public ObjC::Peer
{
public:
    bool admit(Dog* dog);
    Dog* resident() const { return resident_; }
    bool admittedNil() const { return admittedNil_; }

private:
    Dog* resident_ = nullptr;
    bool admittedNil_ = false;
};

const ObjC::Class& animalClass();
const ObjC::Class& dogClass();
const ObjC::Class& puppyClass();
const ObjC::Class& kennelClass();
// A subclass of TestDog whose init binds no peer.
const ObjC::Class& peerlessDogClass();

// alloc + init.
ObjC::id make(const ObjC::Class& cls);

} // namespace ObjCTest
