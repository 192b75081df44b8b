#pragma once

#include "foundation/NSObject.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Foundation {

// "NSDictionary": an immutable map from string keys to instances, each retained while it is held.
// Answers count and objectForKey: (an NSString key; nil when absent).
class NSDictionary : public NSObject
{
public:
    using Entries = std::vector<std::pair<std::string, ObjC::id>>;

    NSDictionary() = default;
    ~NSDictionary() override;

    static const ObjC::Class& platformClass();
    static ObjC::id alloc();
    // A new dictionary (retain count 1: the caller releases it). A nil value raises
    // NullReferenceError, a key given twice InvalidOperationError.
    static ObjC::id newWithEntries(const Entries& entries);

    std::size_t count() const { return entries_.size(); }
    // nil when the key is absent.
    ObjC::id objectForKey(std::string_view key) const;

private:
    std::map<std::string, ObjC::id, std::less<>> entries_;
};

} // namespace Foundation
