#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Device {

// Values keyed by text, holding at most a budget of bytes (each key's and its value's, as the one
// who inserts it counts them): the least recently used go first, so that a long text costs the
// cache its budget and no more. The value just inserted stays even when it alone is over budget.
// A reference to a value holds until the next insert.
template <typename Value> class BoundedCache
{
public:
    explicit BoundedCache(std::size_t budget) : budget_(budget) {}
    BoundedCache(const BoundedCache&) = delete;
    BoundedCache& operator=(const BoundedCache&) = delete;

    // The value, now the most recently used; nullptr when it is not kept.
    const Value* find(std::string_view key)
    {
        auto found = index_.find(key);
        if (found == index_.end()) {
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->value;
    }

    // valueBytes: what the value holds besides the key.
    const Value& insert(std::string key, Value value, std::size_t valueBytes)
    {
        if (auto found = index_.find(key); found != index_.end()) {
            bytes_ -= found->second->bytes;
            entries_.erase(found->second);
            index_.erase(found);
        }
        const std::size_t bytes = key.size() + valueBytes + entryOverhead;
        entries_.push_front({std::move(key), std::move(value), bytes});
        index_.emplace(entries_.front().key, entries_.begin());
        bytes_ += bytes;
        while (bytes_ > budget_ && entries_.size() > 1) {
            bytes_ -= entries_.back().bytes;
            index_.erase(entries_.back().key);
            entries_.pop_back();
        }
        return entries_.front().value;
    }

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }

private:
    // The list's node and the index's, about.
    static constexpr std::size_t entryOverhead = 96;

    struct Entry
    {
        std::string key;
        Value value;
        std::size_t bytes;
    };
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_; // the most recently used first
    // Keys are views of the entries' own keys, which a list never moves.
    std::unordered_map<std::string_view, typename std::list<Entry>::iterator> index_;
};

} // namespace Device
