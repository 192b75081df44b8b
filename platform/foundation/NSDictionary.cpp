/*
 * Registers the dictionary class with the runtime and keeps its entries in a map from key to
 * instance. newWithEntries fills the map of a newly made instance, taking one retain per stored
 * value, and the destructor gives those retains back. The count and objectForKey: messages only
 * read the map.
 */
#include "foundation/NSDictionary.h"

#include "core/InvalidOperationError.h"
#include "core/NullReferenceError.h"
#include "foundation/NSString.h"
#include "objc/ClassBuilder.h"
#include "objc/Send.h"

namespace Foundation {

NSDictionary::~NSDictionary()
{
    for (auto& [key, value] : entries_) {
        value->release();
    }
}

const ObjC::Class& NSDictionary::platformClass()
{
    static const ObjC::Class& cls = ObjC::ClassBuilder("NSDictionary", &NSObject::platformClass())
                                        .method("init", ObjC::initPeer<NSDictionary>)
                                        .method("count", &NSDictionary::count)
                                        .method("objectForKey:",
                                                [](const NSDictionary* self, const NSString* key) {
                                                    if (key == nullptr) {
                                                        throw Platform::NullReferenceError(
                                                            "-[NSDictionary objectForKey:]: the key is nil");
                                                    }
                                                    return self->objectForKey(key->value());
                                                })
                                        .registerClass();
    return cls;
}

ObjC::id NSDictionary::alloc()
{
    return platformClass().alloc();
}

ObjC::id NSDictionary::newWithEntries(const Entries& entries)
{
    ObjC::id dictionary = ObjC::send<ObjC::id>(alloc(), "init");
    try {
        auto& map = ObjC::peerAs<NSDictionary>(dictionary)->entries_;
        for (const auto& [key, value] : entries) {
            if (value == ObjC::nil) {
                throw Platform::NullReferenceError("NSDictionary: the value for key \"" + key + "\" is nil");
            }
            if (!map.try_emplace(key, value).second) {
                throw Platform::InvalidOperationError("NSDictionary: the key \"" + key + "\" is given twice");
            }
            // Retained only once the insert has succeeded, so the map holds just the values the
            // destructor has to release. For keys a, b, a the third insert fails, the catch block
            // releases the dictionary, and its destructor releases the values of a and b once
            // each.
            value->retain();
        }
    } catch (...) {
        dictionary->release();
        throw;
    }
    return dictionary;
}

ObjC::id NSDictionary::objectForKey(std::string_view key) const
{
    // The map's std::less<> compares the string_view with the stored keys directly, so no
    // temporary string is built for the lookup.
    auto found = entries_.find(key);
    return found != entries_.end() ? found->second : ObjC::nil;
}

} // namespace Foundation
